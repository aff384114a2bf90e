/*
 * Turns the argument list into public fields in one pass from left to right, so a repeated option
 * keeps its last value. Parsing stops at the first bad argument with a message in m_error, and the
 * fields set before it keep their new values. The headless frame default is filled in after the
 * pass.
 */
#include "KitDemoOptions.h"

#include <cstdlib>
#include <limits>
#include <optional>

namespace {

// A whole number from 1 to the largest frame count, digits only.
bool parseFrames(const std::string& text, unsigned int& frames) {
    // 4294967295, the largest 32-bit count, has ten digits, so the length limit loses no such
    // value and keeps strtoull far from overflow. Leading zeros count towards the ten.
    if (text.empty() || text.size() > 10 ||
        text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    const unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
    if (value == 0 || value > std::numeric_limits<unsigned int>::max()) {
        return false;
    }
    frames = static_cast<unsigned int>(value);
    return true;
}

}  // namespace

std::string KitDemoOptions::usage() {
    return "usage: brimble-kit-demo [--headless] [--frames N] [--screenshot FILE] [--work DIR] "
           "[--assets DIR] [--help]";
}

std::string KitDemoOptions::help() {
    return usage() +
           "\n"
           "The interface kit's demo screen: a long table, avatars and popups, to try by hand.\n"
           "  --headless         no window and no audio device; fixed 60 Hz steps\n"
           "  --frames N         stop after N frames (headless default 120)\n"
           "  --screenshot FILE  save the last frame as PNG\n"
           "  --work DIR         keep the pictures the demo draws in DIR (default: a temporary\n"
           "                     folder, removed at exit); nothing else is written\n"
           "  --assets DIR       resource root (default: assets beside the program)\n"
           "  --help             this text\n";
}

bool KitDemoOptions::parse(const std::vector<std::string>& arguments) {
    for (size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::optional<std::string> value;
        // The first '=' splits, so "--work=a=b" gives the path "a=b". Arguments without a leading
        // "--" stay whole.
        const size_t equals = name.find('=');
        if (name.rfind("--", 0) == 0 && equals != std::string::npos) {
            value = name.substr(equals + 1);
            name = name.substr(0, equals);
        }
        const bool takesValue =
            name == "--frames" || name == "--screenshot" || name == "--work" || name == "--assets";
        if (takesValue && !value) {
            if (i + 1 >= arguments.size()) {
                m_error = name + " needs a value";
                return false;
            }
            // The next argument is taken as it is, even if it looks like an option: "--work
            // --headless" names a folder.
            value = arguments[++i];
        }
        // This runs before the name is looked up, so "--other=1" is reported as taking no value,
        // not as unknown.
        if (!takesValue && value) {
            m_error = name + " takes no value";
            return false;
        }
        if (name == "--frames") {
            if (!parseFrames(*value, frames)) {
                m_error = "--frames wants a whole number above 0, not \"" + *value + "\"";
                return false;
            }
        } else if (takesValue) {
            if (value->empty()) {
                m_error = name + " needs a non-empty path";
                return false;
            }
            (name == "--screenshot" ? screenshotPath
             : name == "--work"     ? workDirectory
                                    : assetDirectory) = *value;
        } else if (name == "--headless") {
            headless = true;
        } else if (name == "--help" || name == "-h") {
            showHelp = true;
        } else {
            m_error = (name.rfind('-', 0) == 0 ? "unknown option " : "unexpected argument ") +
                      arguments[i];
            return false;
        }
    }
    // Waiting until the end makes the order of --headless and --frames irrelevant. Zero can only
    // mean "not given", because parseFrames refuses it.
    if (headless && frames == 0) {
        frames = kDefaultHeadlessFrames;
    }
    return true;
}
