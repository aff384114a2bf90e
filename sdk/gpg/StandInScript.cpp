/*
 * Keeps the answers that sign-ins and screens are to give in one process-wide record, created on
 * first use and guarded by its own mutex. Results wait in two separate first-in, first-out queues,
 * one filled and drained for sign-ins, the other for screens. An empty queue yields Valid, so
 * nothing has to be queued beforehand.
 */
#include "sdk/gpg/StandInScript.h"

#include <deque>
#include <mutex>

namespace gpg {
namespace {

constexpr std::chrono::milliseconds kDefaultSignInDelay{150};

struct Script {
    std::mutex mutex;
    std::chrono::milliseconds signInDelay = kDefaultSignInDelay;
    std::deque<AuthStatus> signInResults;
    std::deque<UIStatus> uiResults;
};

Script& script() {
    static Script instance;
    return instance;
}

}  // namespace

void StandInScript::setSignInDelay(std::chrono::milliseconds delay) {
    // The mutex isn't recursive, so a method holding it must not call another one here.
    std::lock_guard<std::mutex> lock(script().mutex);
    // A negative delay is stored as zero: -20 ms becomes 0 ms.
    script().signInDelay =
        delay < std::chrono::milliseconds(0) ? std::chrono::milliseconds(0) : delay;
}

std::chrono::milliseconds StandInScript::getSignInDelay() {
    std::lock_guard<std::mutex> lock(script().mutex);
    return script().signInDelay;
}

void StandInScript::queueSignInResult(AuthStatus status) {
    std::lock_guard<std::mutex> lock(script().mutex);
    script().signInResults.push_back(status);
}

void StandInScript::queueUIResult(UIStatus status) {
    std::lock_guard<std::mutex> lock(script().mutex);
    script().uiResults.push_back(status);
}

AuthStatus StandInScript::takeSignInResult() {
    std::lock_guard<std::mutex> lock(script().mutex);
    // After ErrorCanceled and ErrorTimeout are queued, three calls return ErrorCanceled,
    // ErrorTimeout and then Valid.
    if (script().signInResults.empty()) {
        return AuthStatus::Valid;
    }
    const AuthStatus status = script().signInResults.front();
    script().signInResults.pop_front();
    return status;
}

UIStatus StandInScript::takeUIResult() {
    std::lock_guard<std::mutex> lock(script().mutex);
    if (script().uiResults.empty()) {
        return UIStatus::Valid;
    }
    const UIStatus status = script().uiResults.front();
    script().uiResults.pop_front();
    return status;
}

void StandInScript::reset() {
    std::lock_guard<std::mutex> lock(script().mutex);
    script().signInDelay = kDefaultSignInDelay;
    script().signInResults.clear();
    script().uiResults.clear();
}

}  // namespace gpg
