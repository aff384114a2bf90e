#include "launch/JniEntry.h"

#include "engine/plugin/JavaBridge.h"
#include "launch/AppEntry.h"
#include "sdk/android/AndroidLog.h"
#include "services/AndroidMain.h"

#include <mutex>

extern "C" {

JNIEXPORT void brimble_main(JNIEnv* env, jobject /*host*/) {
    android::logPrint(android::LogPriority::Debug, "main", "brimble_main");
    brimbleCreateApplication();

    JavaVM* vm = nullptr;
    if (env == nullptr || env->GetJavaVM(&vm) != JNI_OK) {
        android::logPrint(android::LogPriority::Error, "main", "no Java VM: services stay off");
        return;
    }
    engine::plugin::JavaBridge::setJavaVM(vm);
    AndroidMain::onLoad(vm);
}

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    JNIEnv* env = nullptr;
    if (vm == nullptr || vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) {
        return JNI_ERR;
    }
    // The VM looks JNI_OnLoad up in every JNI library it loads, and the lookup also finds
    // ours in another library that links this one: the hook runs for the first load only.
    static std::once_flag loaded;
    std::call_once(loaded, [env] { brimble_main(env, nullptr); });
    return JNI_VERSION_1_6;
}

}  // extern "C"
