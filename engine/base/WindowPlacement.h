#pragma once

#include "engine/base/Rect.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {

/// Where the window was and how big, in window points, and whether it was fullscreen: kept
/// in a small text file of the game's own between runs. A file that is missing is no
/// placement; one that cannot be read as a placement is ignored with a log line.
struct WindowPlacement {
    /// The least width and height a window is restored at, in points: a smaller remembered
    /// side is read as this.
    static constexpr int kMinSide = 160;

    /// The top-left corner of the window with its decorations (where a new one is placed).
    int x = 0;
    int y = 0;
    /// The size of its inside.
    int width = 0;
    int height = 0;
    bool fullscreen = false;

    /// Reads the file at `path`; empty when it is missing or not a placement (logged).
    static std::optional<WindowPlacement> load(const std::string& path);
    /// Parses `text`; empty with `problem` set when it is not a placement.
    static std::optional<WindowPlacement> parse(const std::string& text, std::string& problem);
    /// The file's text for this placement.
    std::string format() const;
    /// Writes it to `path` whole or not at all (a temporary file renamed); false (logged) on
    /// failure.
    [[nodiscard]] bool save(const std::string& path) const;

    /// True when the window's rectangle lies wholly inside one of `displays` (usable areas
    /// in window points), so restoring it shows the whole window.
    bool fitsOneOf(const std::vector<Rect>& displays) const;
};

}  // namespace engine
