/*
 * Keeps one process-wide presenter behind a mutex; the getter hands out a copy, so a caller runs
 * it without holding the lock and may register another meanwhile.
 */
#include "sdk/gpg/StandInScreens.h"

#include <mutex>

namespace gpg {
namespace {

std::mutex& presenterMutex() {
    static std::mutex mutex;
    return mutex;
}

StandInScreens::Presenter& presenter() {
    static StandInScreens::Presenter registered;
    return registered;
}

}  // namespace

void StandInScreens::setPresenter(Presenter shown) {
    std::lock_guard<std::mutex> lock(presenterMutex());
    presenter() = std::move(shown);
}

StandInScreens::Presenter StandInScreens::getPresenter() {
    std::lock_guard<std::mutex> lock(presenterMutex());
    return presenter();
}

}  // namespace gpg
