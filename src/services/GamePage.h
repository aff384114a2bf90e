#pragma once

#include <string>

/// The game's own web page: the rate button opens it and a shared score links to it. It is
/// the address the build was given (BRIMBLE_WEB_PAGE_URL, checked when the build is
/// configured), and a build given none has none: nothing then opens a placeholder. Main
/// thread only.
class GamePage {
public:
    /// The page's address, or empty when the game has none.
    static const std::string& getAddress();
    /// True when the game has a page of its own.
    static bool exists() { return !getAddress().empty(); }
    /// Replaces the build's address (tests); empty for none.
    static void setAddress(std::string address);
};
