/*
 * Thin static wrappers over SDL's clock, delay, event wait, URL opener, video driver name and
 * shutdown.
 */
#include "engine/sdl/Platform.h"

#include <SDL.h>

#include <cstring>

namespace engine {

uint64_t Platform::getCounter() {
    return SDL_GetPerformanceCounter();
}

uint64_t Platform::getCounterFrequency() {
    return SDL_GetPerformanceFrequency();
}

void Platform::sleep(uint32_t milliseconds) {
    SDL_Delay(milliseconds);
}

void Platform::waitForEvent(int timeoutMilliseconds) {
    // With a null event SDL leaves whatever arrived in the queue, for a later poll to read.
    SDL_WaitEventTimeout(nullptr, timeoutMilliseconds);
}

bool Platform::openUrl(const std::string& url) {
    return SDL_OpenURL(url.c_str()) == 0;
}

bool Platform::isDummyVideoDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    // No driver is current until video starts, so the environment variable answers before then.
    if (driver == nullptr) {
        driver = SDL_getenv("SDL_VIDEODRIVER");
    }
    return driver != nullptr && std::strcmp(driver, "dummy") == 0;
}

void Platform::shutDown() {
    SDL_Quit();
}

}  // namespace engine
