#pragma once

#include <string>

namespace engine {

/// The system around the game.
class Device {
public:
    /// Opens `url` in the system browser through the desktop's opener. Only http, https and
    /// mailto addresses are opened; headless (or under the dummy video driver) the address is
    /// only logged. False when refused, when there is nothing to open it with (on Linux:
    /// no xdg-open on the PATH, or no display), or when the system fails.
    static bool openURL(const std::string& url);

    /// True when nothing may be shown to a person (headless view or dummy video driver).
    static bool isHeadless();
    static void setHeadless(bool headless);
};

}  // namespace engine
