/*
 * Native entry points through which the host's Java class drives Play Games. The activity events
 * and the result call-back are passed on with their JNI arguments, while the sign-in and screen
 * requests need none and go straight to StateManager, which ignores them until its services exist.
 */
#include "services/GooglePlayServicesUtilJni.h"

#include "sdk/gpg/AndroidSupport.h"
#include "services/AndroidMain.h"
#include "services/StateManager.h"

extern "C" {

// The Java VM finds this function by its exported name, built from package, class and method, so
// renaming either side breaks the link at run time.
JNIEXPORT void JNICALL Java_com_vesk_android_plugin_GooglePlayServicesUtil_nativeOnActivityCreated(
    JNIEnv* env, jobject /*self*/, jobject activity, jobject savedInstanceState) {
    AndroidMain::nativeOnActivityCreated(env, activity, savedInstanceState);
}

JNIEXPORT void JNICALL Java_com_vesk_android_plugin_GooglePlayServicesUtil_nativeOnActivityResult(
    JNIEnv* env, jobject /*self*/, jobject activity, jint requestCode, jint resultCode,
    jobject data) {
    gpg::AndroidSupport::OnActivityResult(env, activity, requestCode, resultCode, data);
}

JNIEXPORT void JNICALL
Java_com_vesk_android_plugin_GooglePlayServicesUtil_signIn(JNIEnv* /*env*/, jobject /*self*/) {
    StateManager::beginUserInitiatedSignIn();
}

JNIEXPORT void JNICALL
Java_com_vesk_android_plugin_GooglePlayServicesUtil_signOut(JNIEnv* /*env*/, jobject /*self*/) {
    StateManager::signOut();
}

JNIEXPORT void JNICALL Java_com_vesk_android_plugin_GooglePlayServicesUtil_showAchievements(
    JNIEnv* /*env*/, jobject /*self*/) {
    StateManager::showAchievements();
}

JNIEXPORT void JNICALL Java_com_vesk_android_plugin_GooglePlayServicesUtil_showLeaderboards(
    JNIEnv* /*env*/, jobject /*self*/) {
    StateManager::showLeaderboards();
}

JNIEXPORT void JNICALL Java_com_vesk_android_plugin_GooglePlayServicesUtil_setAuthResultCallback(
    JNIEnv* env, jobject self, jstring methodName) {
    // Both references are local and end with this call; keeping one longer takes a global
    // reference.
    AndroidMain::setAuthResultCallback(env, self, methodName);
}

}  // extern "C"
