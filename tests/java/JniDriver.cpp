// Native side of brimble.host.NativeDriver: test-only entry points into the library for the
// Java host. Built into one library with the objects of libbrimble.so, so it reaches the
// very objects the library uses (the bridge, the analytics helper, the log), which
// libbrimble.so itself keeps out of sight.

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/plugin/JavaBridge.h"
#include "engine/plugin/JavaString.h"
#include "sdk/gpg/StandInScript.h"
#include "services/AndroidMain.h"
#include "services/GoogleAnalyticsHelper.h"
#include "services/PlayServicesUtil.h"
#include "services/StateManager.h"

#include <jni.h>

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Guards gLog, since the thread that writes a log line need not be the one that collects the
// lines.
std::mutex gLogMutex;
std::vector<std::string> gLog;

// Copies a Java byte array unchanged, zero bytes included, with no text conversion on the way.
// Null and an empty array both give an empty string, so callers cannot tell them apart.
std::string bytes(JNIEnv* env, jbyteArray array) {
    if (array == nullptr) {
        return std::string();
    }
    const jsize length = env->GetArrayLength(array);
    std::string out(static_cast<size_t>(length), '\0');
    if (length > 0) {
        env->GetByteArrayRegion(array, 0, length, reinterpret_cast<jbyte*>(out.data()));
    }
    return out;
}

std::string text(JNIEnv* env, jstring s) {
    return engine::plugin::javaStringToUtf8(env, s);
}

com::vesk::plugin::GoogleAnalyticsHelper* analytics() {
    return com::vesk::plugin::GoogleAnalyticsHelper::getInstance();
}

}  // namespace

// Spells the symbol the Java VM looks up for a native method: DRIVER(sigin) becomes
// Java_brimble_host_NativeDriver_sigin. The class, its package and the method names on the Java
// side must match it, and extern "C" keeps C++ from altering the name.
#define DRIVER(name) JNICALL Java_brimble_host_NativeDriver_##name

extern "C" {

// Collects lines from this call on; what was logged earlier is not in the list.
JNIEXPORT void DRIVER(captureLog)(JNIEnv*, jclass) {
    engine::setLogSink([](const std::string& line) {
        std::lock_guard<std::mutex> lock(gLogMutex);
        gLog.push_back(line);
    });
}

// Hands over the collected lines and leaves the list empty, so each line is returned once.
JNIEXPORT jobjectArray DRIVER(takeLog)(JNIEnv* env, jclass) {
    std::vector<std::string> lines;
    {
        std::lock_guard<std::mutex> lock(gLogMutex);
        // Swapping keeps the lock short. The Java strings are made after it is released, so other
        // threads can log meanwhile.
        lines.swap(gLog);
    }
    jclass stringClass = env->FindClass("java/lang/String");
    jobjectArray array =
        env->NewObjectArray(static_cast<jsize>(lines.size()), stringClass, nullptr);
    for (size_t i = 0; i < lines.size(); ++i) {
        jstring line = engine::plugin::newJavaString(env, lines[i]);
        env->SetObjectArrayElement(array, static_cast<jsize>(i), line);
        // Local references otherwise last until the native method returns, and a long log could
        // use up the room for them.
        env->DeleteLocalRef(line);
    }
    env->DeleteLocalRef(stringClass);
    return array;
}

JNIEXPORT void DRIVER(setWritablePath)(JNIEnv* env, jclass, jstring directory) {
    engine::FileUtils::getInstance()->setWritablePath(text(env, directory));
}

JNIEXPORT void DRIVER(setSignInDelayMs)(JNIEnv*, jclass, jint milliseconds) {
    gpg::StandInScript::setSignInDelay(std::chrono::milliseconds(milliseconds));
}

// The number is cast without a check, so the Java side must pass a value of gpg::AuthStatus. The
// result is queued for a sign-in and starts none itself.
JNIEXPORT void DRIVER(scriptSignIn)(JNIEnv*, jclass, jint status) {
    gpg::StandInScript::queueSignInResult(static_cast<gpg::AuthStatus>(status));
}

JNIEXPORT void DRIVER(scriptScreen)(JNIEnv*, jclass, jint status) {
    gpg::StandInScript::queueUIResult(static_cast<gpg::UIStatus>(status));
}

// Returns at once when there are no services; otherwise it blocks the calling Java thread until
// their pending work is done.
JNIEXPORT void DRIVER(waitForServices)(JNIEnv*, jclass) {
    if (gpg::GameServices* services = StateManager::getGameServices()) {
        services->waitUntilIdle();
    }
}

JNIEXPORT jboolean DRIVER(hasServices)(JNIEnv*, jclass) {
    return StateManager::getGameServices() != nullptr ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean DRIVER(isAuthInProgress)(JNIEnv*, jclass) {
    return com::vesk::plugin::PlayServicesUtil::isAuthInProgress() ? JNI_TRUE : JNI_FALSE;
}

// True only if the bridge and AndroidMain both hold the very VM this call came through. Either one
// left null or different gives false.
JNIEXPORT jboolean DRIVER(javaVmHandedOver)(JNIEnv* env, jclass) {
    JavaVM* vm = nullptr;
    env->GetJavaVM(&vm);
    const bool ok = vm != nullptr && engine::plugin::JavaBridge::getJavaVM() == vm &&
                    AndroidMain::getJavaVM() == vm;
    return ok ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void DRIVER(sigin)(JNIEnv*, jclass) {
    com::vesk::plugin::PlayServicesUtil::sigin();
}

// Java has no unsigned 64-bit type, so the score arrives signed and is converted: values from 0 up
// stay the same, while -1 would become 18,446,744,073,709,551,615.
JNIEXPORT void DRIVER(submitHighScore)(JNIEnv* env, jclass, jstring id, jlong score) {
    com::vesk::plugin::PlayServicesUtil::submitHighScore(text(env, id),
                                                         static_cast<unsigned long long>(score));
}

JNIEXPORT void DRIVER(showLeaderboard)(JNIEnv* env, jclass, jstring id) {
    com::vesk::plugin::PlayServicesUtil::showLeaderboard(text(env, id));
}

// Gives -1 both without services and without a stored score. It does not wait for pending
// submissions, so a test calls waitForServices first.
JNIEXPORT jlong DRIVER(storedScore)(JNIEnv* env, jclass, jstring id) {
    gpg::GameServices* services = StateManager::getGameServices();
    if (services == nullptr) {
        return -1;
    }
    const auto score = services->Leaderboards().getStoredScore(text(env, id));
    return score ? static_cast<jlong>(*score) : -1;
}

JNIEXPORT void DRIVER(analyticsInit)(JNIEnv*, jclass) {
    analytics()->init();
}

// Strings for the analytics helper come as byte arrays, here and below, so a test decides the
// exact bytes that reach it, even ones that are not valid UTF-8.
JNIEXPORT void DRIVER(sendScreenView)(JNIEnv* env, jclass, jbyteArray screen) {
    analytics()->sendScreenView(bytes(env, screen));
}

JNIEXPORT void DRIVER(sendEvent)(JNIEnv* env, jclass, jbyteArray category, jbyteArray action,
                                 jbyteArray label, jlong value) {
    analytics()->sendEvent(bytes(env, category), bytes(env, action), bytes(env, label), value);
}

JNIEXPORT void DRIVER(startSession)(JNIEnv* env, jclass, jbyteArray value) {
    analytics()->startSession(bytes(env, value));
}

JNIEXPORT void DRIVER(endSession)(JNIEnv* env, jclass, jbyteArray value) {
    analytics()->endSession(bytes(env, value));
}

// The numbers are narrowed to long, which has 32 bits on 32-bit Android, so larger values do not
// survive there.
JNIEXPORT void DRIVER(sendUserTimings)(JNIEnv* env, jclass, jlong first, jbyteArray second,
                                       jlong third, jbyteArray fourth, jbyteArray fifth) {
    analytics()->sendUserTimings(static_cast<long>(first), bytes(env, second),
                                 static_cast<long>(third), bytes(env, fourth), bytes(env, fifth));
}

JNIEXPORT void DRIVER(signInWithUser)(JNIEnv* env, jclass, jbyteArray first, jbyteArray second,
                                      jbyteArray third, jlong fourth) {
    analytics()->signInWithUser(bytes(env, first), bytes(env, second), bytes(env, third), fourth);
}

}  // extern "C"
