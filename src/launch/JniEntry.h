#pragma once

#include <jni.h>

extern "C" {

/// The native entry hook: run once when the host loads the library (from JNI_OnLoad).
/// Creates the GameApplication and hands the Java VM to the plug-in framework and to the
/// Play Games bridge. `host` is the host's object, or null when there is none.
JNIEXPORT void brimble_main(JNIEnv* env, jobject host);

}  // extern "C"
