#pragma once

#include <string>

/// The game's short notices to the player (where a picture was saved, a page that cannot
/// open), shown as the engine's toast in the game's font near the bottom of the screen.
/// Main thread only.
class Notice {
public:
    /// Shows `text` for a few seconds. Notices of one moment (one button's press) are shown
    /// together, a line each; a later one replaces what is on screen.
    static void show(const std::string& text);
    /// The text on screen, or empty.
    static std::string getShownText();
};
