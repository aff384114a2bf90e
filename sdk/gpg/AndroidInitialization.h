#pragma once

#include <jni.h>

namespace gpg {

/// Library-load hand-over of the Java VM to the SDK.
class AndroidInitialization {
public:
    /// Remembers `vm` for the SDK; called from the library's load hook. Null clears it.
    static void JNI_OnLoad(JavaVM* vm);

    /// The VM given at load, or null.
    static JavaVM* GetJavaVM();
};

}  // namespace gpg
