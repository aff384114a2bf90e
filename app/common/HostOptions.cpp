#include "HostOptions.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

namespace {

// Whole decimal numbers only: no sign, no spaces, no trailing text, within range.
bool parseUnsigned(const std::string& text, uint64_t maximum, uint64_t& value) {
    if (text.empty() || text.size() > 20) {
        return false;
    }
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    errno = 0;
    char* end = nullptr;
    const unsigned long long parsed = std::strtoull(text.c_str(), &end, 10);
    if (errno != 0 || end == nullptr || *end != '\0' || parsed > maximum) {
        return false;
    }
    value = parsed;
    return true;
}

bool parseFrame(const std::string& text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string::npos) {
        return false;
    }
    uint64_t w = 0;
    uint64_t h = 0;
    if (!parseUnsigned(text.substr(0, x), 16384, w) ||
        !parseUnsigned(text.substr(x + 1), 16384, h) || w == 0 || h == 0) {
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace

std::string HostOptions::usage() {
    return "usage: brimble [--frame WxH] [--headless] [--frames N] [--data DIR] [--assets DIR] "
           "[--seed N] [--screenshot FILE] [--summary] [--autoplay] [--script FILE] "
           "[--record FILE] [--replay FILE] [--draw-every-frame] [--help] [--version] "
           "[--reset-data [--yes]] [--verbose] [--ad-placeholder] [--]";
}

std::string HostOptions::help() {
    return usage() +
           "\n"
           "  --frame WxH        emulated device screen in pixels (default: headless 720x1280, a "
           "window the largest that fits the display)\n"
           "  --headless         no window and no audio device; fixed 60 Hz steps\n"
           "  --frames N         stop after N frames (headless default 600)\n"
           "  --data DIR         writable directory (default $XDG_DATA_HOME/brimble)\n"
           "  --assets DIR       resource root (default: assets beside the program, or "
           "../share/games/brimble/assets)\n"
           "  --seed N           seeded random numbers, so a run repeats exactly\n"
           "  --screenshot FILE  save the last frame as PNG\n"
           "  --summary          print one JSON line at exit (always on with --headless)\n"
           "  --autoplay         a bot plays: presses play, taps when the nest will be under the "
           "egg, replays; in a scratch data folder unless --data is given\n"
           "  --script FILE      timed input, a line each: FRAME tap X Y | FRAME back | FRAME "
           "background | FRAME foreground\n"
           "  --record FILE      write the game's seed, frame and every input to FILE, as a script "
           "--replay plays again\n"
           "  --replay FILE      play a recorded game again, in a data folder of its own\n"
           "  --draw-every-frame headless: draw every frame as a window does, not only the last "
           "one a screenshot keeps\n"
           "  --help             this text\n"
           "  --version          the program's version\n"
           "  --reset-data       remove the game's files from the data folder after one y/N "
           "question\n"
           "  --yes              with --reset-data: remove without asking\n"
           "  --verbose          the whole log on standard error, not only warnings and errors\n"
           "  --ad-placeholder   development: draw a placeholder where a phone shows its ad "
           "banner\n"
           "  --                 the end of the options\n";
}

bool HostOptions::parse(const std::vector<std::string>& arguments) {
    for (size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        if (name == "--") {
            // The end of the options; the program takes no other arguments.
            if (i + 1 < arguments.size()) {
                m_error = "unexpected argument " + arguments[i + 1];
                return false;
            }
            break;
        }
        std::optional<std::string> inlineValue;
        if (name.rfind("--", 0) == 0) {
            const size_t equals = name.find('=');
            if (equals != std::string::npos) {
                inlineValue = name.substr(equals + 1);
                name = name.substr(0, equals);
            }
        }
        auto value = [&](std::string& out) {
            if (inlineValue) {
                out = *inlineValue;
                return true;
            }
            if (i + 1 >= arguments.size()) {
                m_error = name + " needs a value";
                return false;
            }
            out = arguments[++i];
            return true;
        };
        auto flag = [&]() {
            if (inlineValue) {
                m_error = name + " takes no value";
                return false;
            }
            return true;
        };
        std::string text;
        if (name == "--frame") {
            if (!value(text)) {
                return false;
            }
            if (!parseFrame(text, frameWidth, frameHeight)) {
                m_error = "--frame wants WIDTHxHEIGHT in pixels (1 to 16384), not \"" + text + "\"";
                return false;
            }
            frameGiven = true;
        } else if (name == "--frames") {
            if (!value(text)) {
                return false;
            }
            uint64_t n = 0;
            if (!parseUnsigned(text, std::numeric_limits<unsigned int>::max(), n) || n == 0) {
                m_error = "--frames wants a whole number above 0, not \"" + text + "\"";
                return false;
            }
            frames = static_cast<unsigned int>(n);
            framesGiven = true;
        } else if (name == "--seed") {
            if (!value(text)) {
                return false;
            }
            uint64_t n = 0;
            if (!parseUnsigned(text, std::numeric_limits<uint64_t>::max(), n)) {
                m_error = "--seed wants a whole number, not \"" + text + "\"";
                return false;
            }
            seed = n;
        } else if (name == "--data" || name == "--assets" || name == "--screenshot" ||
                   name == "--script" || name == "--record" || name == "--replay") {
            if (!value(text)) {
                return false;
            }
            if (text.empty()) {
                m_error = name + " needs a non-empty path";
                return false;
            }
            (name == "--data"     ? dataDirectory
             : name == "--assets" ? assetDirectory
             : name == "--script" ? scriptPath
             : name == "--record" ? recordPath
             : name == "--replay" ? replayPath
                                  : screenshotPath) = text;
        } else if (name == "--headless") {
            if (!flag()) {
                return false;
            }
            headless = true;
        } else if (name == "--summary") {
            if (!flag()) {
                return false;
            }
            summary = true;
        } else if (name == "--autoplay") {
            if (!flag()) {
                return false;
            }
            autoplay = true;
        } else if (name == "--draw-every-frame") {
            if (!flag()) {
                return false;
            }
            drawEveryFrame = true;
        } else if (name == "--verbose" || name == "--ad-placeholder") {
            if (!flag()) {
                return false;
            }
            (name == "--verbose" ? verbose : adPlaceholder) = true;
        } else if (name == "--help" || name == "-h") {
            showHelp = true;
        } else if (name == "--version") {
            showVersion = true;
        } else if (name == "--reset-data" || name == "--yes") {
            if (!flag()) {
                return false;
            }
            (name == "--yes" ? assumeYes : resetData) = true;
        } else {
            m_error = (name.rfind('-', 0) == 0 ? "unknown option " : "unexpected argument ") +
                      arguments[i];
            return false;
        }
    }
    if (assumeYes && !resetData) {
        m_error = "--yes only goes with --reset-data";
        return false;
    }
    if (!replayPath.empty()) {
        // The recording holds the seed, the frame and the input, and the replay plays in a
        // data folder of its own, so a replay never touches the player's best score.
        const char* clash = !scriptPath.empty()      ? "--script"
                            : autoplay               ? "--autoplay"
                            : seed.has_value()       ? "--seed"
                            : frameGiven             ? "--frame"
                            : !dataDirectory.empty() ? "--data"
                            : !recordPath.empty()    ? "--record"
                                                     : nullptr;
        if (clash != nullptr) {
            m_error =
                std::string("--replay takes no ") + clash + ": the recording holds what it plays";
            return false;
        }
    }
    if (headless) {
        summary = true;
        if (frames == 0) {
            frames = kDefaultHeadlessFrames;
        }
    }
    return true;
}
