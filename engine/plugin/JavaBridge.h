#pragma once

#include <jni.h>

namespace engine {
namespace plugin {

/// A static Java method found by JavaBridge::findStaticMethod. The class reference is a
/// local reference of `env`: delete it when done.
struct JavaMethodInfo {
    JNIEnv* env = nullptr;
    jclass classId = nullptr;
    jmethodID methodId = nullptr;
};

/// The plug-in framework's way into Java: the VM handed over when the library loads and
/// the lookup of static methods. Without a VM (the desktop) nothing is ever found.
class JavaBridge {
public:
    /// Keeps `vm` (null forgets it). Called once at library load.
    static void setJavaVM(JavaVM* vm);

    /// The VM handed over at load, or null.
    static JavaVM* getJavaVM();

    /// The JNI environment of the calling thread, attaching the thread to the VM when it
    /// is not attached yet (it is detached again when the thread ends). Null without a VM.
    static JNIEnv* getEnv();

    /// Finds the static method `methodName` with `signature` of the class `classPath`
    /// ("com/example/Name"). False when there is no VM or no such class or method; a
    /// lookup failure leaves no Java exception pending.
    static bool findStaticMethod(JavaMethodInfo& info, const char* classPath,
                                 const char* methodName, const char* signature);

    /// Attaches the calling thread to `vm` and sets `env` to its environment; JNI's result
    /// code (JNI_OK on success). The JDK's jni.h and Android's differ in the type of the
    /// environment argument; this call compiles against either.
    static jint attachCurrentThread(JavaVM* vm, JNIEnv** env);

    /// Clears a pending Java exception, printing it to standard error first; true if
    /// there was one. `what` names the call for the log line.
    static bool clearException(JNIEnv* env, const char* what);
};

}  // namespace plugin
}  // namespace engine
