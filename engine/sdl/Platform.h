#pragma once

#include <cstdint>
#include <string>

namespace engine {

/// The system around the engine, as the backend reaches it.
///
/// Implements: a high-resolution monotonic counter, sleeping, waiting for the next event,
/// opening an address with the desktop's opener, telling whether the video driver is the
/// dummy (headless) one, shutting down at exit.
/// Does not: wall-clock time or time zones (the C++ library serves those), timers, threads.
class Platform {
public:
    /// A monotonic count of `getCounterFrequency()` ticks a second.
    static uint64_t getCounter();
    static uint64_t getCounterFrequency();
    /// Sleeps at least `milliseconds`.
    static void sleep(uint32_t milliseconds);
    /// Sleeps until an input or window event arrives or `timeoutMilliseconds` pass.
    static void waitForEvent(int timeoutMilliseconds);
    /// Hands `url` to the desktop's opener as it is; false (see backendError()) when that
    /// fails. The caller decides which addresses may go.
    static bool openUrl(const std::string& url);
    /// True when video runs on the dummy driver, or is asked to (SDL_VIDEODRIVER=dummy).
    static bool isDummyVideoDriver();
    /// Shuts every part of the backend down, at the end of the process.
    static void shutDown();
};

}  // namespace engine
