#pragma once

#include <jni.h>

// Native methods of the host class com.vesk.android.plugin.GooglePlayServicesUtil. The
// second parameter is the class for a static native method and the object for an instance
// one; setAuthResultCallback is called on the object that is to receive the result.
extern "C" {

JNIEXPORT void JNICALL Java_com_vesk_android_plugin_GooglePlayServicesUtil_nativeOnActivityCreated(
    JNIEnv* env, jobject self, jobject activity, jobject savedInstanceState);

JNIEXPORT void JNICALL Java_com_vesk_android_plugin_GooglePlayServicesUtil_nativeOnActivityResult(
    JNIEnv* env, jobject self, jobject activity, jint requestCode, jint resultCode, jobject data);

JNIEXPORT void JNICALL Java_com_vesk_android_plugin_GooglePlayServicesUtil_signIn(JNIEnv* env,
                                                                                  jobject self);

JNIEXPORT void JNICALL Java_com_vesk_android_plugin_GooglePlayServicesUtil_signOut(JNIEnv* env,
                                                                                   jobject self);

JNIEXPORT void JNICALL
Java_com_vesk_android_plugin_GooglePlayServicesUtil_showAchievements(JNIEnv* env, jobject self);

JNIEXPORT void JNICALL
Java_com_vesk_android_plugin_GooglePlayServicesUtil_showLeaderboards(JNIEnv* env, jobject self);

JNIEXPORT void JNICALL Java_com_vesk_android_plugin_GooglePlayServicesUtil_setAuthResultCallback(
    JNIEnv* env, jobject self, jstring methodName);

}  // extern "C"
