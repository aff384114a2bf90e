/*
 * Holds the game's option table and the rules between options. Each row pairs a name and its help
 * with the hosts that take it and a function that stores the value in a HostOptions. parse() runs
 * the arguments through command_line::parse, which fills this object row by row, and then
 * checkTogether() judges the combination and fills in what headless runs imply. Usage and help are
 * built from the same table, so a new row shows up in parsing and in both texts at once.
 */
#include "HostOptions.h"

#include "OptionValues.h"

namespace {

using command_line::kDesktop;
using command_line::kPage;
using Option = command_line::Option<HostOptions>;
// Both bits set; a row is offered when its bits and the host's have one in common.
constexpr unsigned kEveryHost = kDesktop | kPage;

// Gives a table row a plain function pointer for one bool member, so a flag needs no function of
// its own.
template <bool HostOptions::*Member>
constexpr auto kFlag = &command_line::setFlag<HostOptions, Member>;
// The same for a string member; the function behind it refuses an empty value, so an empty path
// member always means the option was not given.
template <std::string HostOptions::*Member>
constexpr auto kPath = &command_line::setPath<HostOptions, Member>;

// What the options that are neither a flag nor a path do to the settings.

bool setFrame(HostOptions& options, const std::string& value, std::string& error) {
    // A refused value leaves width and height as they were and the flag false, so the flag tells a
    // frame that was asked for from the 720x1280 the members start with.
    options.frameGiven =
        option_values::readFrame(value, options.frameWidth, options.frameHeight, error);
    return options.frameGiven;
}

bool setFrames(HostOptions& options, const std::string& value, std::string& error) {
    // Stays separate from the count itself, because checkTogether() may later put the headless
    // default in `frames` without the option having been given.
    options.framesGiven = option_values::readCount(value, options.frames, error);
    return options.framesGiven;
}

bool setSeed(HostOptions& options, const std::string& value, std::string& error) {
    // Read into a local first, so that the optional stays empty when the value is refused. Once
    // stored, a seed of 0 still counts as given, which a plain number could not show.
    uint64_t seed = 0;
    if (!option_values::readNumber(value, seed, error)) {
        return false;
    }
    options.seed = seed;
    return true;
}

}  // namespace

// Built on the first call and shared by all later ones. The order of the rows is the order of the
// usage and the help. The row "--" has no function to apply: read() handles it before any row is
// applied, and it is offered to the desktop only, so the page refuses it.
const std::vector<Option>& HostOptions::table() {
    static const std::vector<Option> options = {
        {"--frame", "WxH",
         "emulated device screen in pixels (default: headless 720x1280; a window the largest "
         "portrait frame of that shape that fits the display); the window is scaled to fit",
         kEveryHost, &setFrame},
        {"--headless", "",
         "no window, no audio device; fixed 60 Hz steps (600 frames unless --frames)", kDesktop,
         kFlag<&HostOptions::headless>},
        {"--frames", "N", "stop after N frames", kEveryHost, &setFrames},
        {"--data", "DIR",
         "the data folder (default: $XDG_DATA_HOME/brimble, or ~/.local/share/brimble)", kDesktop,
         kPath<&HostOptions::dataDirectory>},
        {"--assets", "DIR",
         "resource root (default: assets beside the program, or ../share/games/brimble/assets)",
         kDesktop, kPath<&HostOptions::assetDirectory>},
        {"--seed", "N", "seeded random numbers, so a run repeats exactly", kEveryHost, &setSeed},
        {"--autoplay", "",
         "a bot plays: presses play, jumps when the nest will be under the egg, replays; in a "
         "scratch data folder of its own unless --data is given",
         kEveryHost, kFlag<&HostOptions::autoplay>},
        {"--script", "FILE",
         "timed input, one event a line: FRAME tap X Y (design points), FRAME back, FRAME "
         "background, FRAME foreground (and the lines --record writes)",
         kDesktop, kPath<&HostOptions::scriptPath>},
        {"--record", "FILE",
         "write the game's seed, frame and every input with its frame number to FILE, in the "
         "--script format",
         kDesktop, kPath<&HostOptions::recordPath>},
        {"--replay", "FILE",
         "play a recorded game again: its seed, frame, hour, stored best and switches and its "
         "input, in a data folder of its own",
         kDesktop, kPath<&HostOptions::replayPath>},
        {"--screenshot", "FILE", "save the last frame as PNG", kDesktop,
         kPath<&HostOptions::screenshotPath>},
        {"--summary", "",
         "print one JSON line at exit (always on with --headless); framesDrawn, firstFrameNs "
         "and lastFrameNs tell how many frames were drawn and when (steady clock)",
         kEveryHost, kFlag<&HostOptions::summary>},
        {"--draw-every-frame", "",
         "headless: draw every frame as a window does (benchmarks, the soak), not only the last "
         "one a screenshot keeps",
         kDesktop, kFlag<&HostOptions::drawEveryFrame>},
        {"--help", "", "every option, one line each, and where the data lives", kDesktop,
         kFlag<&HostOptions::showHelp>, "-h"},
        {"--version", "", "the program's name and version", kDesktop,
         kFlag<&HostOptions::showVersion>},
        {"--reset-data", "",
         "remove the game's files from the data folder (and the folder, once empty) after one "
         "y/N question on standard input",
         kDesktop, kFlag<&HostOptions::resetData>},
        {"--yes", "", "with --reset-data: remove without asking", kDesktop,
         kFlag<&HostOptions::assumeYes>},
        {"--verbose", "",
         "the whole log on standard error (the services' and the engine's account of what they "
         "did); without it, only warnings and errors",
         kEveryHost, kFlag<&HostOptions::verbose>},
        {"--ad-placeholder", "",
         "development: the ads plug-in draws a see-through \"Ad placeholder\" where a phone "
         "shows its banner (without it, as wherever no ad network answers, no banner is drawn)",
         kEveryHost, kFlag<&HostOptions::adPlaceholder>},
        {"--", "", "the end of the options", kDesktop, nullptr},
    };
    return options;
}

std::string HostOptions::usage() {
    return command_line::usage(table(), "brimble", kDesktop);
}

std::string HostOptions::help() {
    // The usage line has no line break of its own, while each help line ends with one.
    return usage() + "\n" + command_line::help(table(), kDesktop);
}

bool HostOptions::parse(const std::vector<std::string>& arguments, command_line::Host host) {
    // The rules between options run only after every argument was accepted, so an error from
    // reading is not overwritten. Options stored before a failure stay stored; the settings are
    // meant for use only when this returns true.
    return command_line::parse(table(), arguments, host, *this, m_error) && checkTogether();
}

bool HostOptions::checkTogether() {
    // Checked after all reading, so "--yes --reset-data" is as good as the other order.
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
    // Must come last, as it changes settings instead of checking them. A headless run always
    // prints its summary and always has an end.
    if (headless) {
        summary = true;
        // 0 can only mean that --frames was absent, because readCount refuses it: "--headless"
        // alone gives 600 frames, "--headless --frames 12" keeps 12.
        if (frames == 0) {
            frames = kDefaultHeadlessFrames;
        }
    }
    return true;
}
