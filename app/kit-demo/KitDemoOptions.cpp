/*
 * Command line arguments become fields through one table, in which a row ties an option's name and
 * help text to the setter for its field. Parsing, the usage line and the help text read that same
 * table, so a new row reaches all three.
 */
#include "KitDemoOptions.h"

namespace {

using command_line::kDesktop;
using Option = command_line::Option<KitDemoOptions>;

// Gives the address of a setter instantiated for one member, so a table row can name its field
// without a handwritten function.
template <bool KitDemoOptions::*Member>
constexpr auto kFlag = &command_line::setFlag<KitDemoOptions, Member>;
template <std::string KitDemoOptions::*Member>
constexpr auto kPath = &command_line::setPath<KitDemoOptions, Member>;

bool setFrames(KitDemoOptions& options, const std::string& value, std::string& error) {
    return option_values::readCount(value, options.frames, error);
}

}  // namespace

const std::vector<Option>& KitDemoOptions::table() {
    static const std::vector<Option> options = {
        {"--headless", "", "no window and no audio device; fixed 60 Hz steps", kDesktop,
         kFlag<&KitDemoOptions::headless>},
        {"--frames", "N", "stop after N frames (headless default 120)", kDesktop, &setFrames},
        {"--screenshot", "FILE", "save the last frame as PNG", kDesktop,
         kPath<&KitDemoOptions::screenshotPath>},
        {"--work", "DIR",
         "keep the pictures the demo draws in DIR (default: a temporary folder, removed at "
         "exit); nothing else is written",
         kDesktop, kPath<&KitDemoOptions::workDirectory>},
        {"--assets", "DIR", "resource root (default: assets beside the program)", kDesktop,
         kPath<&KitDemoOptions::assetDirectory>},
        {"--help", "", "this text", kDesktop, kFlag<&KitDemoOptions::showHelp>, "-h"},
    };
    return options;
}

std::string KitDemoOptions::usage() {
    return command_line::usage(table(), "brimble-kit-demo", kDesktop);
}

std::string KitDemoOptions::help() {
    return usage() +
           "\nThe interface kit's demo screen: a long table, avatars and popups, to try by "
           "hand.\n" +
           command_line::help(table(), kDesktop);
}

bool KitDemoOptions::parse(const std::vector<std::string>& arguments) {
    if (!command_line::parse(table(), arguments, kDesktop, *this, m_error)) {
        return false;
    }
    // Waits until the whole line is read, so --headless and --frames may come in either order.
    // Headless alone gives 120 frames, headless with --frames 30 keeps 30, and a windowed run
    // keeps 0.
    if (headless && frames == 0) {
        frames = kDefaultHeadlessFrames;
    }
    return true;
}
