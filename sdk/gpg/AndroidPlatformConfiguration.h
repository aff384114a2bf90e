#pragma once

#include <jni.h>

namespace gpg {

/// What the services need to know of the Android host: its activity. The activity is a
/// handle only; the stand-in never calls into it.
class AndroidPlatformConfiguration {
public:
    /// Sets the host activity (may be null on the desktop).
    AndroidPlatformConfiguration& SetActivity(jobject activity);

    /// The activity given to SetActivity, or null.
    jobject GetActivity() const { return m_activity; }

    /// True when an activity was given.
    bool Valid() const { return m_activity != nullptr; }

private:
    jobject m_activity = nullptr;
};

}  // namespace gpg
