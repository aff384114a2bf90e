/*
 * Runs the game as a child process and checks where it keeps its data, what it says when it has no
 * place for it, and what a start or --reset-data removes. A test describes its command line with
 * the fixture's game(), hands it to testsupport::run, or to a Child when the game must stay open,
 * and judges the exit status, the output and the files on disk. Where a reset must find a folder
 * the game made itself, a run of the game in that folder comes first.
 */
#include "support/ChildProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using testsupport::Launch;

namespace {

// The option name ("--reset-data") that starts at `at` in `text`.
std::string optionAt(const std::string& text, size_t at) {
    // Starts past the two dashes. In "  --data DIR" with `at` 2 the scan begins at 4 and stops at
    // the space at 8, giving "--data"; a capital, a digit, '=' or ']' ends a name too.
    size_t end = at + 2;
    while (end < text.size() &&
           (std::islower(static_cast<unsigned char>(text[end])) || text[end] == '-')) {
        ++end;
    }
    return text.substr(at, end - at);
}

// Every run gets a home of its own, so no test can reach the real data folder.
class DataFolderTest : public ::testing::Test {
protected:
    // Only describes the run. Nothing starts until the Launch is handed on, so a test can still
    // change its environment or input.
    Launch game(std::vector<std::string> arguments) const {
        Launch launch;
        launch.program = BRIMBLE_HOST_PATH;
        launch.arguments = std::move(arguments);
        launch.environment["HOME"] = scratch.file("home");
        // nullopt unsets the variable, which is not the same as setting it to an empty string.
        // Without this line a value from the tester's own session could decide the folder instead
        // of HOME.
        launch.environment["XDG_DATA_HOME"] = std::nullopt;
        return launch;
    }

    /// A folder the game made and used: one short headless run in it.
    void playOnce(const std::string& data) const {
        // The return type must stay void, because ASSERT_* returns from the function it stands in.
        // A failure here is recorded but ends only playOnce, not the test that called it.
        const auto result = testsupport::run(game({"--headless", "--frames", "3", "--data", data}),
                                             scratch, "play");
        ASSERT_EQ(result.status, 0) << result.err;
        ASSERT_TRUE(fs::exists(fs::path(data) / "UserDefault.sqlite"));
    }

    // GoogleTest makes a new fixture object for each TEST_F, so each test has its own TempDir.
    // Runs within one test share it, which lets a later run find what an earlier one left.
    testsupport::TempDir scratch;
};

TEST_F(DataFolderTest, HelpGivesEveryOptionOneLineAndWhereTheDataLives) {
    const std::string home = scratch.file("home");
    struct Case {
        std::map<std::string, std::optional<std::string>> environment;
        std::vector<std::string> arguments;
        std::string folder;
    };
    // The order of precedence: --data beats XDG_DATA_HOME, which beats HOME. The last case sets
    // both of the first two and expects "mine", used as given, while the XDG folder gets
    // "/brimble" added.
    const std::vector<Case> cases = {
        {{{"XDG_DATA_HOME", scratch.file("xdg")}}, {}, scratch.file("xdg") + "/brimble"},
        {{}, {}, home + "/.local/share/brimble"},
        // The XDG rules say a relative value is to be ignored.
        {{{"XDG_DATA_HOME", "relative/data"}}, {}, home + "/.local/share/brimble"},
        {{{"XDG_DATA_HOME", scratch.file("xdg")}},
         {"--data", scratch.file("mine")},
         scratch.file("mine")},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = c.arguments;
        arguments.push_back("--help");
        Launch launch = game(arguments);
        for (const auto& [name, value] : c.environment) {
            // Assigning replaces the unset entry game() put in for XDG_DATA_HOME; an insert would
            // leave that entry as it was.
            launch.environment[name] = value;
        }
        const auto result = testsupport::run(launch, scratch);
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_NE(result.out.find(c.folder + "/UserDefault.sqlite"), std::string::npos)
            << result.out;
        EXPECT_NE(result.out.find(c.folder + "/gpg-leaderboards.txt"), std::string::npos)
            << result.out;
        EXPECT_NE(result.out.find("caches:"), std::string::npos) << result.out;
        EXPECT_FALSE(fs::exists(c.folder)) << "--help made " << c.folder;

        // Each option of the usage line has exactly one line of its own.
        std::istringstream lines(result.out);
        std::string usage;
        // Takes the usage line off the stream, so the loop below sees only the lines after it.
        std::getline(lines, usage);
        std::map<std::string, int> described;
        for (std::string line; std::getline(lines, line);) {
            // rfind from position 0 is a "starts with" test: just lines with exactly two spaces
            // before the dashes count, so an option mentioned inside a description is not taken
            // for a line of its own.
            if (line.rfind("  --", 0) == 0) {
                ++described[optionAt(line, 2)];
            }
        }
        std::set<std::string> offered;
        for (size_t at = usage.find("--"); at != std::string::npos; at = usage.find("--", at + 2)) {
            offered.insert(optionAt(usage, at));
        }
        // Guards the two checks below: had no option been found in the usage line or in the lines
        // after it, both collections would be empty and those checks would pass.
        EXPECT_TRUE(offered.count("--reset-data") && offered.count("--yes") &&
                    offered.count("--version"))
            << usage;
        for (const std::string& name : offered) {
            // operator[] adds a missing name with count 0, so an option without a line fails here,
            // as does one with two.
            EXPECT_EQ(described[name], 1) << name << " in:\n" << result.out;
        }
        // By now the loop has put each offered name into `described`, so the sizes differ exactly
        // when the help describes an option the usage line does not offer.
        EXPECT_EQ(described.size(), offered.size()) << result.out;
    }
}

// With no usable HOME the game says which of the two variables it could not use and why,
// whether it is to play, to reset or to show where the data lives.
TEST_F(DataFolderTest, WithoutAUsableHomeTheMessageSaysWhatIsWrongWithIt) {
    const struct {
        std::optional<std::string> home;
        std::optional<std::string> dataHome;
        const char* says;
    } cases[] = {
        {std::nullopt, std::nullopt, "HOME and XDG_DATA_HOME are unset"},
        {std::string(""), std::nullopt, "HOME is empty and XDG_DATA_HOME is unset"},
        {std::string("relative/home"), std::nullopt,
         "HOME is not an absolute path (\"relative/home\") and XDG_DATA_HOME is unset"},
        {std::nullopt, std::string("data"),
         "HOME is unset and XDG_DATA_HOME is not an absolute path (\"data\")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        // The three ways to need the folder: to play, to reset and to show the help.
        for (const std::vector<std::string>& arguments :
             {std::vector<std::string>{"--headless", "--frames", "1"},
              std::vector<std::string>{"--reset-data", "--yes"},
              std::vector<std::string>{"--help"}}) {
            Launch launch = game(arguments);
            launch.environment["HOME"] = c.home;
            launch.environment["XDG_DATA_HOME"] = c.dataHome;
            const auto run = testsupport::run(launch, scratch);
            // Both outputs are joined because the test does not fix which of them carries the
            // message.
            EXPECT_NE((run.out + run.err).find(c.says), std::string::npos)
                << arguments[0] << ": " << run.out << run.err;
            EXPECT_NE((run.out + run.err).find("pass --data DIR"), std::string::npos)
                << arguments[0];
            // Help still succeeds without a folder, as it only has to explain the trouble; playing
            // and resetting fail.
            EXPECT_EQ(run.status, arguments[0] == "--help" ? 0 : 1) << arguments[0];
        }
    }
}

// A folder whose name the file system cannot hold is said to be that, not unwritable.
TEST_F(DataFolderTest, AFolderNameTooLongIsSaidToBeTooLong) {
    // 300 bytes in one path component is over the 255 that common Linux file systems allow.
    const std::string path = scratch.file(std::string(300, 'd'));
    const auto run =
        testsupport::run(game({"--headless", "--frames", "1", "--data", path}), scratch);
    EXPECT_EQ(run.status, 1);
    // Compares the whole of the error output, so a second message after this one would fail the
    // test.
    EXPECT_EQ(run.err, "brimble: data folder name is too long for the file system: " + path + "\n");
}

// The id of a process that has ended (and been reaped): no process has it now.
std::string idOfAGoneProcess() {
    const pid_t child = fork();
    if (child == 0) {
        // _exit skips the exit handlers and the flushing of buffers that the child copied from the
        // test process.
        _exit(0);
    }
    int status = 0;
    // Until it is waited for, an ended child stays a zombie and its id still counts as in use, so
    // a check for a living process would find it.
    waitpid(child, &status, 0);
    return std::to_string(child);
}

// Every kill during a write leaves its unfinished file; the next start removes those of
// processes that are gone, and only the game's own: a running game's are its work in
// progress, and a file of another program's name is not the game's to remove.
TEST_F(DataFolderTest, AStartRemovesWhatWritesOfKilledGamesLeft) {
    const std::string data = scratch.file("data");
    playOnce(data);
    const std::string gone = idOfAGoneProcess();
    // The test process itself plays the running game: it is sure to be alive for as long as the
    // game it starts.
    const std::string alive = std::to_string(getpid());
    const std::vector<std::string> stale = {
        "gpg-leaderboards.txt.tmp." + gone, "window.txt.tmp." + gone,
        "UserDefault.sqlite-wal.tmp." + gone, ".brimble-write-test-" + gone};
    // Each name misses for one reason: the process is alive, the file is not one of the game's, or
    // "12x" is not a process id.
    const std::vector<std::string> kept = {"gpg-leaderboards.txt.tmp." + alive,
                                           "notes.txt.tmp." + gone, "window.txt.tmp.12x"};
    for (const auto& names : {stale, kept}) {
        for (const std::string& name : names) {
            // The temporary stream closes at the end of the statement, so the file is complete
            // before the game starts.
            std::ofstream(fs::path(data) / name) << "half a file";
        }
    }
    const auto result =
        testsupport::run(game({"--headless", "--frames", "3", "--data", data}), scratch, "again");
    ASSERT_EQ(result.status, 0) << result.err;
    for (const std::string& name : stale) {
        EXPECT_FALSE(fs::exists(fs::path(data) / name)) << name;
    }
    for (const std::string& name : kept) {
        EXPECT_TRUE(fs::exists(fs::path(data) / name)) << name;
    }
}

TEST_F(DataFolderTest, ResetAsksOnceAndRemovesOnlyOnYes) {
    struct Case {
        const char* name;
        std::vector<std::string> extra;
        // nullopt closes stdin, while an empty string leaves it open with nothing to read. The
        // last two cases expect the same from both: a refusal that points to --yes.
        std::optional<std::string> input;
        int status;
        bool removed;
        const char* says;
    };
    // Case and surrounding spaces do not matter, but the whole answer has to match: "  Yes "
    // removes the folder and "yes please" does not.
    const std::vector<Case> cases = {
        {"yes on stdin", {}, std::string("y\n"), 0, true, "removed"},
        {"Yes, spaced", {}, std::string("  Yes \n"), 0, true, "removed"},
        {"--yes, stdin closed", {"--yes"}, std::nullopt, 0, true, "removed"},
        {"no", {}, std::string("n\n"), 1, false, "nothing removed"},
        {"just enter", {}, std::string("\n"), 1, false, "nothing removed"},
        {"something else", {}, std::string("yes please\n"), 1, false, "nothing removed"},
        {"empty stdin", {}, std::string(""), 1, false, "--yes"},
        {"stdin closed", {}, std::nullopt, 1, false, "--yes"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A refused case leaves its folder behind, so each case gets a new one: data0, data1 and
        // so on.
        const std::string data = scratch.file("data" + std::to_string(n++));
        playOnce(data);
        std::vector<std::string> arguments{"--reset-data", "--data", data};
        arguments.insert(arguments.end(), c.extra.begin(), c.extra.end());
        Launch launch = game(arguments);
        launch.input = c.input;
        const auto result = testsupport::run(launch, scratch);
        EXPECT_EQ(result.status, c.status) << c.name << ": " << result.out << result.err;
        EXPECT_EQ(!fs::exists(data), c.removed) << c.name;
        EXPECT_NE((result.out + result.err).find(c.says), std::string::npos)
            << c.name << ": " << result.out << result.err;
        if (!c.removed) {
            EXPECT_TRUE(fs::exists(fs::path(data) / "UserDefault.sqlite")) << c.name;
        }
        if (c.extra.empty()) {
            // The question is expected whenever --yes is absent, even if stdin is closed or empty
            // and no answer can come.
            EXPECT_NE(result.out.find("[y/N]"), std::string::npos) << c.name;
        }
    }
}

TEST_F(DataFolderTest, ResetLeavesAFolderTheGameDidNotMake) {
    // Someone's own folder given as --data by mistake: made by them, not by the game.
    const std::string own = scratch.file("documents");
    scratch.write("documents/letter.txt", "keep me");
    // Playing in a folder that already exists is allowed and puts the store there, so the store
    // alone must not be what makes a folder the game's.
    ASSERT_EQ(
        testsupport::run(game({"--headless", "--frames", "3", "--data", own}), scratch).status, 0);
    ASSERT_TRUE(fs::exists(own + "/UserDefault.sqlite"));

    const auto refused = testsupport::run(game({"--reset-data", "--yes", "--data", own}), scratch);
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("not made by brimble"), std::string::npos) << refused.err;
    EXPECT_EQ(testsupport::readFile(own + "/letter.txt"), "keep me");

    // The default folder is the game's by its name, even without the mark.
    const std::string fallback = scratch.file("home/.local/share/brimble");
    scratch.write("home/.local/share/brimble/UserDefault.sqlite", "");
    const auto removed = testsupport::run(game({"--reset-data", "--yes"}), scratch);
    EXPECT_EQ(removed.status, 0) << removed.err;
    EXPECT_FALSE(fs::exists(fallback));
    // The reset goes no higher than the game's own folder, even when the parent is left empty.
    EXPECT_TRUE(fs::exists(scratch.file("home/.local/share")));

    // The folder went in the reset before, and a reset with nothing to do counts as success.
    const auto nothing = testsupport::run(game({"--reset-data", "--yes"}), scratch);
    EXPECT_EQ(nothing.status, 0);
    EXPECT_NE(nothing.out.find("nothing to remove"), std::string::npos) << nothing.out;
}

// The default folder is the game's by its name, but a person may keep other files in it:
// a reset removes what the game makes and leaves the rest (saying so), and removes the
// folder only once it is empty.
TEST_F(DataFolderTest, ResetRemovesOnlyWhatTheGameMakesAndTheFolderWhenItIsEmpty) {
    const std::string folder = scratch.file("home/.local/share/brimble");
    ASSERT_EQ(testsupport::run(game({"--headless", "--frames", "3"}), scratch, "play").status, 0);
    ASSERT_TRUE(fs::exists(folder + "/UserDefault.sqlite"));
    const std::vector<std::string> games = {"gpg-leaderboards.txt",
                                            "gpg-leaderboards.txt.lock",
                                            "UserDefault.sqlite.broken-20240101-120000",
                                            "1234_144_144.jpg",
                                            "facebookshare.jpg",
                                            "kit-demo-panel.png",
                                            "brimble-score-17.png",
                                            "brimble-score-17-2.png",
                                            ".brimble-score-4242.png",
                                            "gpg-leaderboards.txt.tmp.77"};
    for (const std::string& name : games) {
        scratch.write("home/.local/share/brimble/" + name, "the game's");
    }
    // Near misses for the patterns of the game's names: the store's name with a further ending, a
    // picture with "my" in front and .jpeg at the end, and a score with a word where the game has
    // a number. One file lies in a subfolder.
    const std::vector<std::string> theirs = {"notes.txt", "photos/beach.jpg",
                                             "UserDefault.sqlite.txt", "my_1_2.jpeg",
                                             "brimble-score-best.png"};
    for (const std::string& name : theirs) {
        scratch.write("home/.local/share/brimble/" + name, "someone's");
    }

    const auto kept = testsupport::run(game({"--reset-data", "--yes"}), scratch);
    EXPECT_EQ(kept.status, 0) << kept.err;
    for (const std::string& name : games) {
        EXPECT_FALSE(fs::exists(folder + "/" + name)) << name;
    }
    for (const char* name : {"UserDefault.sqlite", ".brimble-data"}) {
        EXPECT_FALSE(fs::exists(folder + "/" + name)) << name;
    }
    for (const std::string& name : theirs) {
        EXPECT_EQ(testsupport::readFile(folder + "/" + name), "someone's") << name;
    }
    EXPECT_NE(kept.out.find("kept"), std::string::npos) << kept.out;
    EXPECT_NE(kept.out.find("notes.txt"), std::string::npos) << kept.out;

    // Clears away all of `theirs`, since a single one left would keep the folder. The subfolder
    // needs remove_all because fs::remove fails on a directory that is not empty.
    fs::remove_all(folder + "/photos");
    for (const char* name :
         {"notes.txt", "UserDefault.sqlite.txt", "my_1_2.jpeg", "brimble-score-best.png"}) {
        fs::remove(folder + "/" + name);
    }
    // Names the default folder through --data, and the reset that follows finds the same folder
    // with no --data at all.
    playOnce(folder);
    const auto removed = testsupport::run(game({"--reset-data", "--yes"}), scratch);
    EXPECT_EQ(removed.status, 0) << removed.err;
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_NE(removed.out.find("removed " + folder), std::string::npos) << removed.out;
}

TEST_F(DataFolderTest, ResetThroughALinkRemovesTheDataItselfAndTheLink) {
    const std::string real = scratch.file("elsewhere/brimble");
    playOnce(real);
    const std::string link = scratch.file("link");
    fs::create_directory_symlink(real, link);
    const auto result = testsupport::run(game({"--reset-data", "--yes", "--data", link}), scratch);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_FALSE(fs::exists(real));
    // symlink_status looks at the link itself. fs::exists would follow it and answer false for a
    // link whose target is gone, so a link left behind would go unnoticed.
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(link)));
}

TEST_F(DataFolderTest, ResetWaitsForARunningGameToClose) {
    const std::string data = scratch.file("data");
    // A window on SDL's dummy driver keeps real time, so the game is still running when
    // the reset comes; it is killed long before its frames are done.
    Launch running = game({"--frames", "3600", "--data", data});
    running.environment["SDL_VIDEODRIVER"] = "dummy";
    running.environment["SDL_AUDIODRIVER"] = "dummy";
    // A Child is used because the test has to go on while the game runs.
    testsupport::Child child(running, scratch, "game");
    ASSERT_TRUE(child.isStarted());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The store's appearance is the sign that the game is using the folder; a reset sent earlier
    // could find no game there. The loop also ends at the deadline, so the assertion after it
    // tells the two apart.
    while (!fs::exists(data + "/UserDefault.sqlite") &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(fs::exists(data + "/UserDefault.sqlite")) << "the game never opened its store";

    // The reset does not hold on until the game ends: it exits with 1 while the game still runs,
    // and --yes does not override that.
    const auto refused = testsupport::run(game({"--reset-data", "--yes", "--data", data}), scratch);
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("running brimble"), std::string::npos) << refused.err;
    EXPECT_TRUE(fs::exists(data + "/UserDefault.sqlite"));

    // The same command succeeds once the process is gone, so a game that was killed, with no
    // chance to tidy up, does not block later resets.
    child.kill();
    const auto removed = testsupport::run(game({"--reset-data", "--yes", "--data", data}), scratch);
    EXPECT_EQ(removed.status, 0) << removed.err;
    EXPECT_FALSE(fs::exists(data));
}

}  // namespace
