/*
 * Keeps a window's place, size and fullscreen state as a small text file of "name value" lines.
 * load() reads the file with a size limit and hands the text to parse(), which accepts it as a
 * whole or not at all; format() writes the same names for save(). fitsOneOf() is a separate check
 * for the caller, as load() does not look at the displays.
 */
#include "engine/base/WindowPlacement.h"

#include "engine/base/AtomicWrite.h"
#include "engine/base/BoundedFile.h"
#include "engine/base/Log.h"
#include "engine/base/Utf8.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <sstream>

namespace engine {
namespace {

// A file of a few lines; anything larger is not ours.
constexpr size_t kMaxFileBytes = 4096;
// Together with kMaxSide this keeps a parsed corner plus side far inside an int, and small enough
// for a float to hold exactly.
constexpr long kMaxCoordinate = 1L << 20;
constexpr long kMaxSide = 16384;

// Reads a decimal number that fills the whole word and lies from low to high; value is untouched
// on failure.
bool parseWhole(const std::string& word, long low, long high, long& value) {
    // Nine characters hold at most 999999999, which fits even a 32-bit long.
    if (word.empty() || word.size() > 9) {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    const long parsed = std::strtol(word.c_str(), &end, 10);
    // The end check refuses trailing characters, as in "800px", and words with no number at all.
    if (errno != 0 || end != word.c_str() + word.size() || parsed < low || parsed > high) {
        return false;
    }
    value = parsed;
    return true;
}

}  // namespace

std::optional<WindowPlacement> WindowPlacement::parse(const std::string& text,
                                                      std::string& problem) {
    std::map<std::string, long> values;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string name;
        std::string value;
        std::string extra;
        // Blank lines and comments are skipped, among them the heading that format() writes.
        if (!(words >> name) || name[0] == '#') {
            continue;
        }
        const bool side = name == "width" || name == "height";
        const bool known = side || name == "x" || name == "y" || name == "fullscreen";
        long number = 0;
        // A side is at least 1, fullscreen is 0 or 1, and a corner may be negative, as on a
        // display left of or above the main one.
        const long low = side ? 1 : name == "fullscreen" ? 0 : -kMaxCoordinate;
        const long high = side ? kMaxSide : name == "fullscreen" ? 1 : kMaxCoordinate;
        // The order matters: the value is read before the test for a third word and before it is
        // parsed. "width 800 600" fails on the extra word, and a second "x" line fails as a
        // duplicate.
        if (!known || !(words >> value) || (words >> extra) ||
            !parseWhole(value, low, high, number) || values.count(name) != 0) {
            // Escaped: the file may hold anything, and its bytes go to a terminal.
            problem = "unexpected line \"" + printableText(line, 60) + "\"";
            return std::nullopt;
        }
        values[name] = number;
    }
    // No name has a default, so a file cut short is refused with the first missing one named.
    for (const char* name : {"x", "y", "width", "height", "fullscreen"}) {
        if (values.count(name) == 0) {
            problem = std::string("no ") + name;
            return std::nullopt;
        }
    }
    WindowPlacement placement;
    placement.x = static_cast<int>(values["x"]);
    placement.y = static_cast<int>(values["y"]);
    // A window shrunk to a sliver (or a file edited so) comes back large enough to play in.
    placement.width = static_cast<int>(std::max(values["width"], static_cast<long>(kMinSide)));
    placement.height = static_cast<int>(std::max(values["height"], static_cast<long>(kMinSide)));
    placement.fullscreen = values["fullscreen"] != 0;
    return placement;
}

std::optional<WindowPlacement> WindowPlacement::load(const std::string& path) {
    // Bounded: a FIFO or a device at the path must not stall the start, nor a huge file.
    std::string text;
    std::string problem;
    const FileReadStatus status = readBoundedFile(path, kMaxFileBytes, text, &problem);
    // Returns before the log line below, so a missing file is passed over silently.
    if (status == FileReadStatus::Missing) {
        return std::nullopt;  // the first run: nothing remembered yet
    }
    std::optional<WindowPlacement> placement;
    if (status == FileReadStatus::Ok) {
        placement = parse(text, problem);
    }
    if (!placement) {
        log("Window: ignoring the remembered placement in %s (%s)", path.c_str(), problem.c_str());
    }
    return placement;
}

// The names must match those parse() knows and requires. A side of 0, as in a default placement,
// is written as it stands, and parse() refuses it.
std::string WindowPlacement::format() const {
    std::ostringstream text;
    text << "# The game window's place, size and fullscreen state, written when it closes\n"
         << "x " << x << "\ny " << y << "\nwidth " << width << "\nheight " << height
         << "\nfullscreen " << (fullscreen ? 1 : 0) << "\n";
    return text.str();
}

bool WindowPlacement::save(const std::string& path) const {
    const std::string text = format();
    std::string problem;
    if (!writeFileAtomically(path, text.data(), text.size(), &problem)) {
        log("Window: cannot remember the placement: %s", problem.c_str());
        return false;
    }
    return true;
}

bool WindowPlacement::fitsOneOf(const std::vector<Rect>& displays) const {
    if (width <= 0 || height <= 0) {
        return false;
    }
    for (const Rect& display : displays) {
        // Edges may touch: on a display 1920 wide starting at 0, a window 800 wide fits at x 1120
        // but not at 1121. One that straddles two displays fits neither.
        if (x >= display.getMinX() && y >= display.getMinY() && x + width <= display.getMaxX() &&
            y + height <= display.getMaxY()) {
            return true;
        }
    }
    return false;
}

}  // namespace engine
