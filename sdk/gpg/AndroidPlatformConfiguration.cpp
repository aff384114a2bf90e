/*
 * Stores the activity handle and returns the configuration for chained calls.
 */
#include "sdk/gpg/AndroidPlatformConfiguration.h"

namespace gpg {

AndroidPlatformConfiguration& AndroidPlatformConfiguration::SetActivity(jobject activity) {
    m_activity = activity;
    return *this;
}

}  // namespace gpg
