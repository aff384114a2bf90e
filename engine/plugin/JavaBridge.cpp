/*
 * Gives native code a JNI environment on the calling thread and finds static Java methods through
 * it. One process-wide VM pointer feeds getEnv, which findStaticMethod relies on, so setJavaVM has
 * to run first or both come back with nothing. A thread attached by getEnv is remembered in a
 * thread-local object, whose destructor detaches it.
 */
#include "engine/plugin/JavaBridge.h"

#include "engine/base/Log.h"

#include <atomic>

namespace engine {
namespace plugin {
namespace {

std::atomic<JavaVM*>& storedVm() {
    static std::atomic<JavaVM*> vm{nullptr};
    return vm;
}

// A thread this bridge attached is detached when it ends; the VM would otherwise wait
// for it at shutdown.
struct AttachedThread {
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm != nullptr) {
            vm->DetachCurrentThread();
        }
    }
};

// The pointer stays null on a thread that was already attached, such as one Java started, so the
// end of that thread detaches nothing.
thread_local AttachedThread tAttached;

}  // namespace

void JavaBridge::setJavaVM(JavaVM* vm) {
    storedVm().store(vm);
}

JavaVM* JavaBridge::getJavaVM() {
    return storedVm().load();
}

JNIEnv* JavaBridge::getEnv() {
    JavaVM* vm = getJavaVM();
    if (vm == nullptr) {
        return nullptr;
    }
    JNIEnv* env = nullptr;
    const jint state = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (state == JNI_OK) {
        return env;
    }
    if (state != JNI_EDETACHED) {
        engine::logError("JavaBridge: the Java VM does not offer JNI 1.6 (%d)",
                         static_cast<int>(state));
        return nullptr;
    }
    if (attachCurrentThread(vm, &env) != JNI_OK) {
        engine::logError("JavaBridge: could not attach this thread to the Java VM");
        return nullptr;
    }
    tAttached.vm = vm;
    return env;
}

namespace {

// Converts to whichever pointer type the header's AttachCurrentThread takes.
struct EnvironmentOut {
    JNIEnv** env;
    // The parameter type picks the operator: JNIEnv** with Android's header, void** with the
    // JDK's.
    operator JNIEnv**() const { return env; }
    operator void**() const { return reinterpret_cast<void**>(env); }
};

}  // namespace

jint JavaBridge::attachCurrentThread(JavaVM* vm, JNIEnv** env) {
    return vm->AttachCurrentThread(EnvironmentOut{env}, nullptr);
}

bool JavaBridge::findStaticMethod(JavaMethodInfo& info, const char* classPath,
                                  const char* methodName, const char* signature) {
    // Cleared first, so a failed lookup leaves null fields and not those of an earlier success.
    info = JavaMethodInfo{};
    if (classPath == nullptr || methodName == nullptr || signature == nullptr) {
        return false;
    }
    JNIEnv* env = getEnv();
    if (env == nullptr) {
        return false;
    }
    jclass type = env->FindClass(classPath);
    if (type == nullptr) {
        // NoClassDefFoundError would otherwise stay pending and break the next JNI call.
        env->ExceptionClear();
        return false;
    }
    jmethodID method = env->GetStaticMethodID(type, methodName, signature);
    if (method == nullptr) {
        env->ExceptionClear();
        env->DeleteLocalRef(type);
        return false;
    }
    // The local reference passes to the caller here; the failure path above deletes its own.
    info.env = env;
    info.classId = type;
    info.methodId = method;
    return true;
}

bool JavaBridge::clearException(JNIEnv* env, const char* what) {
    if (env == nullptr || !env->ExceptionCheck()) {
        return false;
    }
    engine::logError("JavaBridge: %s threw; the exception is printed below and cleared",
                     what ? what : "a Java call");
    // Describe has to come before clear: it prints the pending exception, and after the clear
    // there is none.
    env->ExceptionDescribe();
    env->ExceptionClear();
    return true;
}

}  // namespace plugin
}  // namespace engine
