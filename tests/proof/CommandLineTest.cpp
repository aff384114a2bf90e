#include "ProofFixtures.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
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

// What a person can read on a terminal: printable ASCII, new lines and UTF-8 text; no
// control byte and no broken UTF-8 sequence of a binary file echoed back.
bool isPlainText(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\n' || (byte >= 0x20 && byte < 0x7f)) {
            continue;
        }
        if (byte < 0xc2 || byte > 0xf4) {
            return false;
        }
        const size_t length = byte < 0xe0 ? 2 : byte < 0xf0 ? 3 : 4;
        for (size_t k = 1; k < length; ++k) {
            if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80) {
                return false;
            }
        }
        i += length - 1;
    }
    return true;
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
        EXPECT_LT(run.err.size(), 1500u) << c.what << ": the bad line is not echoed whole";
        EXPECT_TRUE(isPlainText(run.err)) << c.what << ": no byte of the file reaches the terminal";
    }
    testsupport::TempDir dir;
    const proof::HostRun folder =
        proof::runHost({"--headless", "--script", dir.path(), "--data", dir.file("data"),
                        "--assets", proof::builtAssets()},
                       dir);
    EXPECT_EQ(folder.status, 2) << "a folder is no script\n" << folder.err;
    EXPECT_NE(folder.err.find(dir.path()), std::string::npos) << folder.err;
}

// Messages that say what is wrong: the frame limit itself, and no invisible character of a
// byte-order mark, which some editors write at the start of a text file and is skipped.
TEST(BadCommandLine, ScriptMessagesNameTheLimitAndAByteOrderMarkIsSkipped) {
    testsupport::TempDir dir;
    const std::string tooFar = dir.write("far.txt", "1 back\n1000000000 back\n");
    const proof::HostRun far = proof::runHost({"--headless", "--script", tooFar, "--data",
                                               dir.file("data"), "--assets", proof::builtAssets()},
                                              dir);
    EXPECT_EQ(far.status, 2);
    EXPECT_NE(far.err.find("line 2: the frame must be a whole number from 0 to 999999999"),
              std::string::npos)
        << far.err;

    const std::string marked = dir.write("marked.txt",
                                         "\xEF\xBB\xBF"
                                         "# written by an editor\n2 back\n");
    const std::string markedEvent = dir.write("marked-event.txt",
                                              "\xEF\xBB\xBF"
                                              "2 back\n");
    for (const std::string& script : {marked, markedEvent}) {
        const proof::HostRun run =
            proof::runHost({"--headless", "--frames", "4", "--script", script, "--data",
                            dir.file("data"), "--assets", proof::builtAssets()},
                           dir);
        EXPECT_EQ(run.status, 0) << script << "\n" << run.err.substr(0, 500);
    }
}

// Whatever is named as the script, the game answers at once: a FIFO nobody writes, an
// endless device, a file far larger than any script or a binary file is refused (exit 2,
// the path named) before the game starts, without hanging or filling the memory.
TEST(BadCommandLine, AScriptThatIsNoTextFileIsRefusedAtOnce) {
    testsupport::TempDir dir;
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string huge = dir.write("huge.txt", "");
    ASSERT_EQ(truncate(huge.c_str(), 256LL * 1024 * 1024), 0);  // sparse: costs no disk
    const std::string nulls = dir.write("nulls.txt", std::string(1024 * 1024, '\0'));
    const struct {
        const char* what;
        std::string path;
        std::string says;
    } cases[] = {
        {"a FIFO", fifo, "not a regular file"},
        {"an endless device", "/dev/zero", "not a regular file"},
        {"256 MiB of NUL bytes", huge, "larger than"},
        {"a binary file", nulls, "line 1:"},
    };
    for (const auto& c : cases) {
        const auto started = std::chrono::steady_clock::now();
        const proof::HostRun run =
            proof::runHost({"--headless", "--script", c.path, "--data", dir.file("data"),
                            "--assets", proof::builtAssets()},
                           dir, std::chrono::seconds(30));
        EXPECT_FALSE(run.hung) << c.what;
        EXPECT_EQ(run.status, 2) << c.what << "\n" << run.err.substr(0, 500);
        EXPECT_NE(run.err.find(c.path), std::string::npos) << c.what << ": names the file";
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.what << "\n"
                                                           << run.err.substr(0, 500);
        EXPECT_LT(run.err.size(), 1500u) << c.what;
        EXPECT_TRUE(isPlainText(run.err)) << c.what;
        EXPECT_FALSE(fs::exists(dir.file("data"))) << c.what << ": the game did not start";
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20)) << c.what;
    }
}

}  // namespace
