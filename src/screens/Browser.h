#pragma once

#include <string>

/// Opens web pages for the game, and tells the player when it cannot: a notice, never
/// silence. Main thread only.
class Browser {
public:
    /// Opens `url` in the system's browser; false, with the notice "Could not open the
    /// browser", when none could be started (no opener or display, or a run without a
    /// window).
    static bool open(const std::string& url);
};
