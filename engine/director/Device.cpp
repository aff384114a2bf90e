#include "engine/director/Device.h"

#include "engine/base/Log.h"
#include "engine/sdl/Backend.h"
#include "engine/sdl/Platform.h"

#include <algorithm>
#include <atomic>
#include <cctype>

namespace engine {
namespace {

std::atomic<bool> g_headless{false};

bool hasOpenableScheme(const std::string& url) {
    std::string lower = url.substr(0, std::min<size_t>(url.size(), 8));
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0 ||
           lower.rfind("mailto:", 0) == 0;
}

bool hasControlCharacters(const std::string& url) {
    return std::any_of(url.begin(), url.end(),
                       [](unsigned char c) { return c < 0x20 || c == 0x7f; });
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
