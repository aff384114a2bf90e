#pragma once

#include <jni.h>

namespace gpg {

/// Activity events the host forwards to the SDK. The stand-in logs them; its screens
/// finish on their own, so an activity result changes nothing.
class AndroidSupport {
public:
    /// The host activity was created (`savedInstanceState` may be null).
    static void OnActivityCreated(JNIEnv* env, jobject activity, jobject savedInstanceState);

    /// An activity result reached the host; the SDK screens finish through it.
    static void OnActivityResult(JNIEnv* env, jobject activity, jint requestCode, jint resultCode,
                                 jobject data);
};

}  // namespace gpg
