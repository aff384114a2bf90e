#pragma once

#include "CommandLine.h"

#include <string>
#include <vector>

/// The command line of brimble-kit-demo, one table (table()) read as the game's options are
/// read (app/common): --headless, --frames N, --screenshot FILE, --work DIR, --assets DIR,
/// --help (each value also as --option=VALUE).
class KitDemoOptions {
public:
    /// Headless runs without --frames stop after this many frames.
    static constexpr unsigned int kDefaultHeadlessFrames = 120;

    /// Every option, each once, in the order the usage and the help list them.
    static const std::vector<command_line::Option<KitDemoOptions>>& table();

    /// Parses `arguments` (without the program name). False, with getError() set, on an
    /// unknown option, a missing or malformed value, or a stray argument.
    [[nodiscard]] bool parse(const std::vector<std::string>& arguments);

    const std::string& getError() const { return m_error; }

    /// The one usage line.
    static std::string usage();
    /// The usage line, what the demo is, and every option, one line each.
    static std::string help();

    bool headless = false;
    /// 0: until the window closes (windowed) or kDefaultHeadlessFrames (headless).
    unsigned int frames = 0;
    std::string screenshotPath;
    /// Where the demo writes the pictures it draws; empty: a temporary folder.
    std::string workDirectory;
    /// The resource root; empty: "assets" beside the program.
    std::string assetDirectory;
    bool showHelp = false;

private:
    std::string m_error;
};
