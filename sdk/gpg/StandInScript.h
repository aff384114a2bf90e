#pragma once

#include "sdk/gpg/Types.h"

#include <chrono>

namespace gpg {

/// What the stand-in SDK answers next, for tests and demos. Process-wide, thread-safe.
/// Without a script every sign-in succeeds after the sign-in delay and every screen
/// closes with Valid.
class StandInScript {
public:
    /// Time the sign-in screen stays open before it reports (default 150 ms).
    static void setSignInDelay(std::chrono::milliseconds delay);
    static std::chrono::milliseconds getSignInDelay();

    /// The next sign-in ends with `status` (queued: one per sign-in, in order).
    static void queueSignInResult(AuthStatus status);

    /// The next screen closes with `status` (queued: one per screen, in order).
    static void queueUIResult(UIStatus status);

    /// Takes the next scripted sign-in result, or Valid.
    static AuthStatus takeSignInResult();

    /// Takes the next scripted screen result, or Valid.
    static UIStatus takeUIResult();

    /// Forgets every script and restores the default delay.
    static void reset();
};

}  // namespace gpg
