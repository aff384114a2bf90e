/*
 * Keeps a window's position, size and fullscreen state in a small text file between runs. format
 * writes one name and number per line and save puts that text on disk; load reads it back and
 * passes it to parse, which rejects the whole text for one bad line or missing name. fitsOneOf is
 * a separate check for the caller, since parse tests numeric ranges and knows nothing of the
 * displays.
 */
#include "engine/sdl/WindowPlacement.h"

#include "engine/base/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace engine {
namespace {

// A file of a few lines; anything larger is not ours.
constexpr std::streamsize kMaxFileBytes = 4096;
// With coordinates within 1048576 either way and sides up to 16384, x + width of a parsed
// placement stays far inside an int, so the sums in fitsOneOf cannot overflow.
constexpr long kMaxCoordinate = 1L << 20;
constexpr long kMaxSide = 16384;

// Succeeds only when the entire word is a decimal number in range; on failure `value` is left as
// it was.
bool parseWhole(const std::string& word, long low, long high, long& value) {
    // Nine characters always fit a long, even a 32-bit one, and the longest limit, -1048576, needs
    // eight.
    if (word.empty() || word.size() > 9) {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    const long parsed = std::strtol(word.c_str(), &end, 10);
    // strtol stops at the first character it cannot use, so "12px" leaves end short of the word's
    // end and is refused.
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
        if (!(words >> name) || name[0] == '#') {
            continue;
        }
        const bool side = name == "width" || name == "height";
        const bool known = side || name == "x" || name == "y" || name == "fullscreen";
        long number = 0;
        // x and y may be negative, since a display can lie left of or above the main one.
        const long low = side ? 1 : name == "fullscreen" ? 0 : -kMaxCoordinate;
        const long high = side ? kMaxSide : name == "fullscreen" ? 1 : kMaxCoordinate;
        // Exactly two words are allowed, and each name once: "width 800 600" or a second "x" line
        // rejects the text.
        if (!known || !(words >> value) || (words >> extra) ||
            !parseWhole(value, low, high, number) || values.count(name) != 0) {
            problem = "unexpected line \"" + line.substr(0, 60) + "\"";
            return std::nullopt;
        }
        values[name] = number;
    }
    for (const char* name : {"x", "y", "width", "height", "fullscreen"}) {
        if (values.count(name) == 0) {
            problem = std::string("no ") + name;
            return std::nullopt;
        }
    }
    WindowPlacement placement;
    placement.x = static_cast<int>(values["x"]);
    placement.y = static_cast<int>(values["y"]);
    placement.width = static_cast<int>(values["width"]);
    placement.height = static_cast<int>(values["height"]);
    placement.fullscreen = values["fullscreen"] != 0;
    return placement;
}

std::optional<WindowPlacement> WindowPlacement::load(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;  // the first run: nothing remembered yet
    }
    // One byte over the limit is requested: a file of 4096 bytes passes, while a longer one yields
    // 4097 and is refused without reading the rest.
    std::string text(static_cast<size_t>(kMaxFileBytes) + 1, '\0');
    file.read(text.data(), kMaxFileBytes + 1);
    text.resize(static_cast<size_t>(file.gcount()));
    std::string problem;
    if (text.size() > static_cast<size_t>(kMaxFileBytes)) {
        problem = "too long";
    }
    std::optional<WindowPlacement> placement;
    if (problem.empty()) {
        placement = parse(text, problem);
    }
    if (!placement) {
        log("Window: ignoring the remembered placement in %s (%s)", path.c_str(), problem.c_str());
    }
    return placement;
}

std::string WindowPlacement::format() const {
    std::ostringstream text;
    text << "# The game window's place, size and fullscreen state, written when it closes\n"
         << "x " << x << "\ny " << y << "\nwidth " << width << "\nheight " << height
         << "\nfullscreen " << (fullscreen ? 1 : 0) << "\n";
    return text.str();
}

// The text goes to a neighbouring file that is then renamed over the real one, so a failed write
// leaves the previous placement intact.
bool WindowPlacement::save(const std::string& path) const {
    const std::string temporary = path + ".new";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << format();
        // Closing flushes the buffer, so a full disk may show only now; the stream is tested
        // afterwards for that reason.
        file.close();
        if (!file) {
            std::remove(temporary.c_str());
            log("Window: cannot remember the placement in %s", path.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        log("Window: cannot remember the placement in %s", path.c_str());
        return false;
    }
    return true;
}

// The window must lie entirely within one display: x 1800 with width 800 ends at 2600 and fails on
// a display spanning 0 to 1920. An empty list gives false.
bool WindowPlacement::fitsOneOf(const std::vector<Rect>& displays) const {
    if (width <= 0 || height <= 0) {
        return false;
    }
    for (const Rect& display : displays) {
        if (x >= display.getMinX() && y >= display.getMinY() && x + width <= display.getMaxX() &&
            y + height <= display.getMaxY()) {
            return true;
        }
    }
    return false;
}

}  // namespace engine
