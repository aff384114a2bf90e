#pragma once

#include "CommandLine.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// The game's options, a contract that tests and scripts rely on: the desktop program's
/// command line and the page's address take them from one table (table()), which also
/// gives the usage line, --help, the manual page and the README's table of options.
class HostOptions {
public:
    /// Headless runs without --frames stop after this many frames.
    static constexpr unsigned int kDefaultHeadlessFrames = 600;

    /// Every option, each once, in the order the usage and the help list them.
    static const std::vector<command_line::Option<HostOptions>>& table();

    /// Parses `arguments` (without the program name) as `host` takes them. False, with
    /// getError() set, on an unknown option, another host's, a missing or malformed value, a
    /// stray argument, or options that do not go together (--yes without --reset-data,
    /// --replay with what the recording holds).
    [[nodiscard]] bool parse(const std::vector<std::string>& arguments,
                             command_line::Host host = command_line::kDesktop);

    const std::string& getError() const { return m_error; }

    /// The one usage line of the desktop program.
    static std::string usage();
    /// The usage line, then every option the desktop program takes, one line each.
    static std::string help();

    int frameWidth = 720;
    int frameHeight = 1280;
    /// True when --frame was given; a window without it picks the frame from the display.
    bool frameGiven = false;
    bool headless = false;
    /// 0: no limit (windowed) or kDefaultHeadlessFrames (headless).
    unsigned int frames = 0;
    /// True when --frames was given.
    bool framesGiven = false;
    std::string dataDirectory;
    std::string assetDirectory;
    std::optional<uint64_t> seed;
    std::string screenshotPath;
    bool summary = false;
    /// A bot plays.
    bool autoplay = false;
    /// Timed input (InputScript); empty for none.
    std::string scriptPath;
    /// Where to write what the game was given (InputRecorder); empty for nowhere.
    std::string recordPath;
    /// A recording to play again (its seed, frame and input); empty for none.
    std::string replayPath;
    /// Headless: draw every frame, as a window does (benchmarks, soaks), instead of only
    /// the last one when a screenshot keeps it.
    bool drawEveryFrame = false;
    bool showHelp = false;
    bool showVersion = false;
    /// Remove the data folder (DataFolder::reset) instead of running the game.
    bool resetData = false;
    /// Remove it without asking.
    bool assumeYes = false;
    /// The whole log on standard error; without it only warnings and errors.
    bool verbose = false;
    /// Development: draw the ads plug-in's placeholder where a phone shows its banner.
    bool adPlaceholder = false;

private:
    /// The rules between options, once all are read; false with m_error set.
    bool checkTogether();

    std::string m_error;
};
