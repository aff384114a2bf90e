#pragma once

#include "sdk/gpg/Types.h"

#include <jni.h>

#include <mutex>
#include <string>

/// The Java side of the Play Games bridge: keeps the VM, builds the services when the host
/// activity is created, and tells the host's registered "(Z)V" method whether a sign-in
/// ended signed in.
class AndroidMain {
public:
    /// Keeps `vm` and gives it to the SDK. Called once when the library loads.
    static void onLoad(JavaVM* vm);

    /// Registers `methodName`, an instance method "(Z)V" of `caller`, as the receiver of
    /// sign-in results; replaces an earlier registration.
    static void setAuthResultCallback(JNIEnv* env, jobject caller, jstring methodName);

    /// The host activity was created: builds the services (once).
    static void nativeOnActivityCreated(JNIEnv* env, jobject activity, jobject savedInstanceState);

    /// The VM given to onLoad, or null.
    static JavaVM* getJavaVM();

private:
    static void onAuthActionFinished(gpg::AuthOperation operation, gpg::AuthStatus status);
    static void callJavaResult(bool signedIn);

    static JavaVM* mJvm;
    static const char* mCallbackName;
    static jobject mCallbackObj;
    static jmethodID mCallbackMID;

    // The registration is written on a Java thread and read on the SDK's thread.
    static std::mutex sCallbackMutex;
    static std::string sCallbackNameStorage;
};
