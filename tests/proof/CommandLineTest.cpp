#include "ProofFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct OptionCase {
    std::vector<std::string> arguments;
    /// A word the error line must hold: the option or the value at fault.
    std::string named;
};

// Every option with every kind of bad value: a usage error (exit 2) that names what is wrong,
// before anything is read or made, so the data folder never appears.
TEST(BadCommandLine, EveryBadOptionIsAUsageErrorNamingItAndTouchesNothing) {
    const OptionCase cases[] = {
        {{"--frame"}, "--frame"},
        {{"--frame", "x"}, "\"x\""},
        {{"--frame", "10x"}, "\"10x\""},
        {{"--frame", "10x10x10"}, "\"10x10x10\""},
        {{"--frame", "16385x100"}, "16385x100"},
        {{"--frame", " 720x1280"}, "720x1280"},
        {{"--frame", "1e3x100"}, "1e3x100"},
        {{"--frame=720X1280"}, "720X1280"},
        {{"--frames"}, "--frames"},
        {{"--frames", "-1"}, "\"-1\""},
        {{"--frames", "+5"}, "\"+5\""},
        {{"--frames", "4294967296"}, "4294967296"},
        {{"--frames", "10 "}, "--frames"},
        {{"--frames="}, "--frames"},
        {{"--seed"}, "--seed"},
        {{"--seed", "18446744073709551616"}, "18446744073709551616"},
        {{"--seed", "0x10"}, "0x10"},
        {{"--data"}, "--data"},
        {{"--assets", ""}, "--assets"},
        {{"--screenshot="}, "--screenshot"},
        {{"--script"}, "--script"},
        {{"--script", ""}, "--script"},
        {{"--summary=yes"}, "--summary"},
        {{"--autoplay=no"}, "--autoplay"},
        {{"--headless=1"}, "--headless"},
        {{"--framez", "1"}, "--framez"},
        {{"-x"}, "-x"},
        // `--` ends the options; the program takes no other arguments.
        {{"--", "--headless"}, "unexpected argument --headless"},
        {{"--headless", "stray"}, "stray"},
    };
    for (const OptionCase& c : cases) {
        testsupport::TempDir dir;
        std::vector<std::string> arguments = c.arguments;
        arguments.insert(arguments.end(),
                         {"--data", dir.file("data"), "--assets", proof::builtAssets()});
        // A bad option earlier on the line wins over good ones after it.
        const proof::HostRun run = proof::runHost(arguments, dir);
        const std::string shown =
            c.arguments[0] + (c.arguments.size() > 1 ? " " + c.arguments[1] : "");
        EXPECT_EQ(run.status, 2) << shown << "\n" << run.err;
        EXPECT_EQ(run.err.rfind("brimble: ", 0), 0u) << shown << "\n" << run.err;
        EXPECT_NE(run.err.find(c.named), std::string::npos) << shown << ": the error names it\n"
                                                            << run.err;
        EXPECT_NE(run.err.find("usage: brimble"), std::string::npos) << shown;
        EXPECT_TRUE(run.out.empty()) << shown;
        EXPECT_FALSE(fs::exists(dir.file("data"))) << shown << ": nothing was made";
    }
}

struct ScriptCase {
    const char* what;
    std::string text;
    int line;
};

// A bad script line is a usage error naming the file and the line, before the game starts.
TEST(BadCommandLine, EveryBadScriptLineIsNamedAndTheGameDoesNotStart) {
    const ScriptCase cases[] = {
        {"three numbers for a tap", "1 back\n10 tap 1 2 3\n", 2},
        {"not a number", "10 tap nan 5\n", 1},
        {"infinity", "# start\n10 tap 5 inf\n", 2},
        {"a word after background", "10 background now\n", 1},
        {"a frame too far", "1234567890 back\n", 1},
        {"a capital letter", "10 Tap 1 2\n", 1},
        {"hex that stops short", "10 tap 0x 5\n", 1},
        {"a NUL in the line", std::string("10 back\0x\n", 10), 1},
        {"a line of 100000 letters", "1 back\n" + std::string(100000, 'a') + "\n", 2},
        {"a picture instead of a script",
         proof::readFile(proof::builtAssets() + "/iphone6/egg.png"), 1},
    };
    for (const ScriptCase& c : cases) {
        testsupport::TempDir dir;
        const std::string script = dir.write("bad script.txt", c.text);
        const proof::HostRun run =
            proof::runHost({"--headless", "--script", script, "--data", dir.file("data"),
                            "--assets", proof::builtAssets()},
                           dir);
        EXPECT_EQ(run.status, 2) << c.what << "\n" << run.err.substr(0, 500);
        EXPECT_NE(run.err.find(script), std::string::npos) << c.what << ": names the file";
        EXPECT_NE(run.err.find("line " + std::to_string(c.line) + ":"), std::string::npos)
            << c.what << "\n"
            << run.err.substr(0, 500);
        EXPECT_NE(run.err.find("usage: brimble"), std::string::npos) << c.what;
        EXPECT_FALSE(fs::exists(dir.file("data"))) << c.what << ": the game did not start";
    }
    testsupport::TempDir dir;
    const proof::HostRun folder =
        proof::runHost({"--headless", "--script", dir.path(), "--data", dir.file("data"),
                        "--assets", proof::builtAssets()},
                       dir);
    EXPECT_EQ(folder.status, 2) << "a folder is no script\n" << folder.err;
    EXPECT_NE(folder.err.find(dir.path()), std::string::npos) << folder.err;
}

}  // namespace
