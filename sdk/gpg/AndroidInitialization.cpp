/*
 * Keeps the Java VM pointer in one process-wide atomic, so one thread may read it while another
 * stores or clears it.
 */
#include "sdk/gpg/AndroidInitialization.h"

#include "sdk/android/AndroidLog.h"

#include <atomic>

namespace gpg {
namespace {

std::atomic<JavaVM*>& storedVm() {
    static std::atomic<JavaVM*> vm{nullptr};
    return vm;
}

}  // namespace

void AndroidInitialization::JNI_OnLoad(JavaVM* vm) {
    storedVm().store(vm);
    android::logPrint(android::LogPriority::Info, "gpg", "Java VM %s", vm ? "received" : "cleared");
}

JavaVM* AndroidInitialization::GetJavaVM() {
    return storedVm().load();
}

}  // namespace gpg
