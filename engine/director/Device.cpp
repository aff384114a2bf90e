#include "engine/director/Device.h"

#include "engine/base/Log.h"
#include "engine/sdl/Backend.h"
#include "engine/sdl/Platform.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <string>

namespace engine {
namespace {

std::atomic<bool> g_headless{false};

bool hasOpenableScheme(const std::string& url) {
    std::string lower = url.substr(0, std::min<size_t>(url.size(), 8));
    // The lambda takes unsigned char because tolower is undefined for negative values other than
    // EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0 ||
           lower.rfind("mailto:", 0) == 0;
}

bool hasControlCharacters(const std::string& url) {
    // As a signed char, a byte from 0x80 up would be negative and count as below 0x20.
    return std::any_of(url.begin(), url.end(),
                       [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

// SDL hands the address to xdg-open in a process of its own and reports success once that
// process is made, even when there is no xdg-open to run or no display for a browser: look
// for both first, so that a failure is told instead of lost.
bool hasDesktopOpener(std::string& missing) {
#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((display == nullptr || *display == '\0') && (wayland == nullptr || *wayland == '\0')) {
        missing = "no display";
        return false;
    }
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "";
    size_t start = 0;
    while (start <= folders.size()) {
        const size_t end = std::min(folders.find(':', start), folders.size());
        const std::string folder = end > start ? folders.substr(start, end - start) : ".";
        if (access((folder + "/xdg-open").c_str(), X_OK) == 0) {
            return true;
        }
        start = end + 1;
    }
    missing = "no xdg-open";
    return false;
#else
    static_cast<void>(missing);
    return true;
#endif
}

}  // namespace

bool Device::openURL(const std::string& url) {
    // The address goes to the system's opener: only plain web and mail addresses, never a
    // file, a program or text that could be read as shell arguments.
    if (url.empty() || !hasOpenableScheme(url) || hasControlCharacters(url)) {
        logWarning("Device::openURL: refused \"%s\" (only http, https and mailto addresses)",
                   url.c_str());
        return false;
    }
    if (isHeadless()) {
        log("Device::openURL: %s (headless: not opened)", url.c_str());
        return true;
    }
    std::string missing;
    if (!hasDesktopOpener(missing)) {
        logWarning("Device::openURL: cannot open %s: %s to open it with", url.c_str(),
                   missing.c_str());
        return false;
    }
    if (!Platform::openUrl(url)) {
        logWarning("Device::openURL: cannot open %s: %s", url.c_str(), backendError());
        return false;
    }
    log("Device::openURL: %s", url.c_str());
    return true;
}

bool Device::isHeadless() {
    return g_headless.load() || Platform::isDummyVideoDriver();
}

void Device::setHeadless(bool headless) {
    g_headless.store(headless);
}

}  // namespace engine
