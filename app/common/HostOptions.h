#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// The game's command line. A contract that tests and scripts rely on:
/// --frame WxH, --headless, --frames N, --data DIR, --assets DIR, --seed N,
/// --screenshot FILE, --summary, --autoplay, --script FILE, --record FILE, --replay FILE,
/// --draw-every-frame, --help, --version, --reset-data, --yes, --verbose, --ad-placeholder
/// (each also as --option=VALUE); `--`
/// ends the options, as getopt's programs do.
class HostOptions {
public:
    /// Headless runs without --frames stop after this many frames.
    static constexpr unsigned int kDefaultHeadlessFrames = 600;

    /// Parses `arguments` (without the program name). False, with getError() set, on an
    /// unknown option, a missing or malformed value, or a stray argument.
    [[nodiscard]] bool parse(const std::vector<std::string>& arguments);

    const std::string& getError() const { return m_error; }

    /// The one usage line.
    static std::string usage();
    /// Every option, one line each.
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
    std::string m_error;
};
