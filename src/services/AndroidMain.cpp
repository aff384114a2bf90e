#include "services/AndroidMain.h"

#include "engine/plugin/JavaBridge.h"
#include "sdk/android/AndroidLog.h"
#include "sdk/gpg/AndroidInitialization.h"
#include "sdk/gpg/AndroidPlatformConfiguration.h"
#include "sdk/gpg/AndroidSupport.h"
#include "services/StateManager.h"

#define LOGI(...) android::logPrint(android::LogPriority::Info, "Glimmerfen", __VA_ARGS__)

JavaVM* AndroidMain::mJvm = nullptr;
const char* AndroidMain::mCallbackName = nullptr;
jobject AndroidMain::mCallbackObj = nullptr;
jmethodID AndroidMain::mCallbackMID = nullptr;
std::mutex AndroidMain::sCallbackMutex;
std::string AndroidMain::sCallbackNameStorage;

void AndroidMain::onLoad(JavaVM* vm) {
    LOGI("ONLOAD");
    mJvm = vm;
    gpg::AndroidInitialization::JNI_OnLoad(vm);
}

JavaVM* AndroidMain::getJavaVM() {
    return mJvm;
}

void AndroidMain::nativeOnActivityCreated(JNIEnv* env, jobject activity,
                                          jobject savedInstanceState) {
    LOGI("ONCREATE");
    gpg::AndroidSupport::OnActivityCreated(env, activity, savedInstanceState);
    gpg::AndroidPlatformConfiguration config;
    config.SetActivity(activity);
    StateManager::initServices(config, nullptr, &AndroidMain::onAuthActionFinished);
}

void AndroidMain::onStartWithoutActivity() {
    LOGI("ONCREATE (no activity)");
    StateManager::initServices(gpg::AndroidPlatformConfiguration(), nullptr,
                               &AndroidMain::onAuthActionFinished);
}

void AndroidMain::waitForServices() {
    if (gpg::GameServices* services = StateManager::getGameServices()) {
        services->waitUntilIdle();
    }
}

void AndroidMain::onStopWithoutActivity() {
    // A score handed to the services just before exit is still on their thread; without
    // the wait it would be dropped with the worker and the leaderboard file would miss it.
    waitForServices();
    StateManager::destroyServices();
}

void AndroidMain::setAuthResultCallback(JNIEnv* env, jobject caller, jstring methodName) {
    if (env == nullptr || caller == nullptr || methodName == nullptr) {
        LOGI("Could not locate callback: %s\n", "(no object or no method name)");
        return;
    }
    // GetMethodID wants the VM's own modified UTF-8; a copy of it is kept, so the VM's
    // characters are released at once instead of never.
    const char* chars = env->GetStringUTFChars(methodName, nullptr);
    if (chars == nullptr) {
        env->ExceptionClear();
        LOGI("Could not locate callback: %s\n", "(method name unreadable)");
        return;
    }
    const std::string name(chars);
    env->ReleaseStringUTFChars(methodName, chars);
    LOGI("Auth Result Callback name: %s\n", name.c_str());

    jobject object = env->NewGlobalRef(caller);
    jmethodID method = nullptr;
    jclass type = env->GetObjectClass(caller);
    if (type != nullptr) {
        method = env->GetMethodID(type, name.c_str(), "(Z)V");
        env->DeleteLocalRef(type);
    }
    if (method == nullptr) {
        // A failed lookup leaves NoSuchMethodError pending; the registration is reported
        // in the log, not thrown back at the host.
        env->ExceptionClear();
        LOGI("Could not locate callback: %s\n", name.c_str());
    }

    jobject previous = nullptr;
    {
        std::lock_guard<std::mutex> lock(sCallbackMutex);
        sCallbackNameStorage = name;
        mCallbackName = sCallbackNameStorage.c_str();
        previous = mCallbackObj;
        mCallbackObj = object;
        mCallbackMID = method;
    }
    // Dropping the replaced registration keeps a re-created activity from leaking the old one.
    if (previous != nullptr) {
        env->DeleteGlobalRef(previous);
    }
}

void AndroidMain::onAuthActionFinished(gpg::AuthOperation /*operation*/, gpg::AuthStatus status) {
    LOGI("OnAuthActionFinished Callback");
    const bool ok = gpg::IsSuccess(status);
    LOGI(ok ? "You are logged in!" : "You are not logged in!");
    callJavaResult(ok);
}

void AndroidMain::callJavaResult(bool signedIn) {
    if (mJvm == nullptr) {
        return;
    }
    JNIEnv* env = nullptr;
    bool attachedHere = false;
    if (mJvm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) {
        if (engine::plugin::JavaBridge::attachCurrentThread(mJvm, &env) != JNI_OK) {
            LOGI("Could not attach the sign-in result thread to the Java VM");
            return;
        }
        attachedHere = true;
    }

    // A local reference taken under the lock stays valid even if the host registers again
    // (and the old global reference is deleted) while Java runs.
    jobject target = nullptr;
    jmethodID method = nullptr;
    {
        std::lock_guard<std::mutex> lock(sCallbackMutex);
        if (mCallbackObj != nullptr && mCallbackMID != nullptr) {
            target = env->NewLocalRef(mCallbackObj);
            method = mCallbackMID;
        }
    }
    if (target != nullptr) {
        env->CallVoidMethod(target, method, signedIn ? JNI_TRUE : JNI_FALSE);
        engine::plugin::JavaBridge::clearException(env, "sign-in result method");
        env->DeleteLocalRef(target);
    }

    if (attachedHere) {
        mJvm->DetachCurrentThread();
    }
}
