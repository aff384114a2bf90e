/*
 * Turns activity events into info log lines tagged "gpg"; the handles are at most tested for null.
 */
#include "sdk/gpg/AndroidSupport.h"

#include "sdk/android/AndroidLog.h"

namespace gpg {

void AndroidSupport::OnActivityCreated(JNIEnv* /*env*/, jobject activity,
                                       jobject savedInstanceState) {
    // The two suffixes are independent: a null activity with a saved state logs "activity created
    // (no activity) from a saved state".
    android::logPrint(android::LogPriority::Info, "gpg", "activity created%s%s",
                      activity ? "" : " (no activity)",
                      savedInstanceState ? " from a saved state" : "");
}

void AndroidSupport::OnActivityResult(JNIEnv* /*env*/, jobject /*activity*/, jint requestCode,
                                      jint resultCode, jobject /*data*/) {
    android::logPrint(android::LogPriority::Info, "gpg", "activity result: request %d, result %d",
                      static_cast<int>(requestCode), static_cast<int>(resultCode));
}

}  // namespace gpg
