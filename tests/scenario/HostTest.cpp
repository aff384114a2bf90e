#include "support/HostProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace {

using testsupport::builtAssets;
using testsupport::hostLaunch;
using testsupport::HostRun;
using testsupport::runHost;

/// A headless run on the built assets with its own data folder.
HostRun runGame(std::vector<std::string> arguments, const testsupport::TempDir& dir) {
    // The data folder depends only on the temporary folder, so two calls with the same `dir` act
    // as a launch and a restart. The arguments are a copy, and the caller's list stays as it was.
    arguments.insert(arguments.end(),
                     {"--headless", "--assets", builtAssets(), "--data", dir.file("data")});
    return runHost(arguments, dir);
}

// A parse error is reported together with the program's output, but the document is still
// returned, so callers that go on to change it check its type first.
rapidjson::Document summaryOf(const HostRun& run) {
    rapidjson::Document summary;
    summary.Parse(run.out.c_str());
    EXPECT_FALSE(summary.HasParseError()) << run.out << run.err;
    return summary;
}

// For example, 480 x 800 at design width 320 has a scale of 1.5, and 800 / 1.5 = 533.3 goes up to
// 534.
struct FrameCase {
    const char* frame;
    const char* profile;  // null: none
    int designWidth;
    int designHeight;  // as the fixed width leaves it: frame height / (frame width / design width),
                       // up
};

TEST(Host, ReportsTheProfileOfEveryKindOfScreen) {
    const FrameCase cases[] = {
        {"750x1334", "iphone6", 375, 667},     // a row's exact size
        {"480x800", "iphone4", 320, 534},      // between rows
        {"1080x2340", "tabpro84", 768, 1664},  // taller than the rows before it
        {"1440x3040", nullptr, 320, 676},      // larger than every row: 320 x 480 stretched
        {"1280x720", "ipadhd", 768, 432},      // landscape, compared as it is
    };
    // Each screen size gets a fresh folder, so nothing stored by one case reaches the next.
    for (const FrameCase& c : cases) {
        testsupport::TempDir dir;
        const HostRun run = runGame({"--frame", c.frame, "--frames", "2"}, dir);
        ASSERT_EQ(run.status, 0) << c.frame << run.err;
        rapidjson::Document summary = summaryOf(run);
        if (c.profile != nullptr) {
            ASSERT_TRUE(summary["profile"].IsString()) << c.frame;
            EXPECT_STREQ(summary["profile"].GetString(), c.profile);
            ASSERT_EQ(summary["searchPaths"].Size(), 2u) << c.frame;
            EXPECT_STREQ(summary["searchPaths"][1].GetString(), c.profile);
        } else {
            EXPECT_TRUE(summary["profile"].IsNull()) << c.frame;
            // Without a profile the search path holds just the common folder.
            EXPECT_EQ(summary["searchPaths"].Size(), 1u) << c.frame;
        }
        EXPECT_STREQ(summary["searchPaths"][0].GetString(), "common");
        EXPECT_EQ(summary["design"][0].GetInt(), c.designWidth) << c.frame;
        EXPECT_EQ(summary["design"][1].GetInt(), c.designHeight) << c.frame;
        EXPECT_STREQ(summary["scene"].GetString(), "home") << c.frame;
        // On the home screen no game has begun, so the state is still Init and there is no egg to
        // report.
        EXPECT_STREQ(summary["state"].GetString(), "Init");
        EXPECT_TRUE(summary["egg"].IsNull());
    }
}

TEST(Host, TheBotReachesDoubleDigitsAndTheBestSurvivesARestart) {
    testsupport::TempDir dir;
    // 3600 frames are a minute of game time, and the fixed seed keeps the nests the same from run
    // to run.
    const HostRun played = runGame({"--autoplay", "--frames", "3600", "--seed", "1"}, dir);
    ASSERT_EQ(played.status, 0) << played.err;
    rapidjson::Document summary = summaryOf(played);
    EXPECT_STREQ(summary["scene"].GetString(), "game");
    const int best = summary["best"].GetInt();
    EXPECT_GE(best, 10);
    // The bot may have died and begun again, so the last score can be lower than the best but not
    // higher.
    EXPECT_GE(best, summary["score"].GetInt());

    // One frame is too short to score, so the best it reports must have been read from the store.
    const HostRun again = runGame({"--frames", "1"}, dir);
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(summaryOf(again)["best"].GetInt(), best);
}

TEST(Host, ACleanExitClosesTheStoreAndLeavesNoJournalBeside) {
    testsupport::TempDir dir;
    const HostRun played = runGame({"--autoplay", "--frames", "1200", "--seed", "1"}, dir);
    ASSERT_EQ(played.status, 0) << played.err;
    const int best = summaryOf(played)["best"].GetInt();
    // With nothing scored, the journal check and the comparison after it would prove little.
    ASSERT_GT(best, 0) << "the run must have written to the store";
    // SQLite keeps these two files beside a database in write-ahead mode and removes them when the
    // last connection closes properly.
    for (const char* journal : {"UserDefault.sqlite-wal", "UserDefault.sqlite-shm"}) {
        EXPECT_FALSE(std::filesystem::exists(dir.file("data/") + journal)) << journal;
    }
    // Everything is in the store itself: the best is read back without the journal.
    const HostRun again = runGame({"--frames", "1"}, dir);
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(summaryOf(again)["best"].GetInt(), best);
}

TEST(Host, TheBestSurvivesAKillAtAnyMoment) {
    testsupport::TempDir dir;
    std::vector<std::string> arguments{
        "--headless", "--autoplay",  "--frames", "4000000",        "--seed",   "2",
        "--assets",   builtAssets(), "--data",   dir.file("data"), "--verbose"};
    testsupport::Child child(hostLaunch(arguments), dir, "killed");
    ASSERT_TRUE(child.isStarted());
    // Killed as soon as a point has been stored (its submission is logged after the store
    // commits), however slow the machine or its emulator: a fixed wait may come too early.
    ASSERT_TRUE(child.waitForErrors("High score submitted"))
        << "no point scored: " << child.errorsSoFar();
    child.kill();

    const HostRun after = runGame({"--frames", "1"}, dir);
    ASSERT_EQ(after.status, 0) << after.err;
    EXPECT_GT(summaryOf(after)["best"].GetInt(), 0) << "points scored before the kill are kept";
    EXPECT_EQ(after.err.find("UserDefault:"), std::string::npos)
        << "the store opened cleanly: " << after.err;
}

// Closing the terminal (SIGHUP), Ctrl+\\ (SIGQUIT), SIGTERM and Ctrl+C (SIGINT) all end a
// game through its usual exit: the summary is printed, the store is closed without its
// journals, no write is left half done, and a replay's folder of its own is removed.
TEST(Host, EveryWayOfAskingTheGameToEndExitsCleanly) {
    const struct {
        const char* name;
        int signal;
    } signals[] = {
        {"SIGHUP", SIGHUP}, {"SIGQUIT", SIGQUIT}, {"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}};
    testsupport::TempDir dir;
    const std::string recording = dir.file("recording.txt");
    ASSERT_EQ(runGame({"--autoplay", "--frames", "300", "--seed", "4", "--record", recording}, dir)
                  .status,
              0);
    for (const auto& c : signals) {
        for (const bool replay : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (replay ? " in a replay" : " in a game"));
            const std::string data = dir.file(std::string("data-") + c.name);
            const std::string scratch = dir.file(std::string("tmp-") + c.name);
            std::filesystem::create_directories(scratch);
            // --verbose: the sign-in's line below, which tells the game is under way, is
            // information.
            std::vector<std::string> arguments{"--headless", "--verbose", "--frames",
                                               "100000000",  "--assets",  builtAssets()};
            if (replay) {
                arguments.insert(arguments.end(), {"--replay", recording});
            } else {
                arguments.insert(arguments.end(), {"--autoplay", "--data", data});
            }
            testsupport::Launch launch = hostLaunch(arguments);
            launch.environment["TMPDIR"] = scratch;
            // A tag of its own: a file the game of the same signal wrote before could
            // answer the wait below before this child has truncated it.
            testsupport::Child child(launch, dir,
                                     std::string(c.name) + (replay ? "-replay" : "-game"));
            ASSERT_TRUE(child.isStarted());
            ASSERT_TRUE(child.waitForErrors("sign-in screen closed")) << child.errorsSoFar();
            ASSERT_TRUE(child.signal(c.signal));
            const testsupport::Finished ended = child.wait(std::chrono::seconds(60));
            ASSERT_FALSE(ended.hung);
            EXPECT_EQ(ended.signal, 0) << "ended by the signal itself";
            EXPECT_EQ(ended.status, 0) << ended.err;
            EXPECT_TRUE(summaryOf(ended).IsObject()) << "the summary: " << ended.out;
            EXPECT_TRUE(std::filesystem::is_empty(scratch)) << "the replay's folder is removed";
            if (!replay) {
                for (const auto& entry : std::filesystem::directory_iterator(data)) {
                    const std::string name = entry.path().filename().string();
                    EXPECT_EQ(name.find("-wal"), std::string::npos) << name;
                    EXPECT_EQ(name.find("-shm"), std::string::npos) << name;
                    EXPECT_EQ(name.find(".tmp."), std::string::npos) << name;
                }
            }
        }
    }
}

TEST(Host, AScriptTapsPlayAndTheBackKeyDoesNothing) {
    testsupport::TempDir dir;
    // The play button covers the centre of the home screen on every profile.
    const std::string script = dir.write("input.txt",
                                         "# back on the home screen, then play, then one jump\n"
                                         "5 back\n"
                                         "\n"
                                         "10 tap 187.5 333.5\n"
                                         "140 back\n"
                                         "150 tap 60 500\n");
    struct Checkpoint {
        const char* frames;
        const char* scene;
        const char* egg;  // null: no game
    };
    // The summary describes the end of a run, so the same script and seed are played three times
    // to different frames: 9 is before the tap on play, 145 follows the second back key, and 155
    // follows the jump at 150.
    for (const Checkpoint& c :
         {Checkpoint{"9", "home", nullptr}, Checkpoint{"145", "game", "Ready"},
          Checkpoint{"155", "game", "Jumping"}}) {
        const HostRun run = runGame({"--script", script, "--frames", c.frames, "--seed", "4"}, dir);
        ASSERT_EQ(run.status, 0) << run.err;
        rapidjson::Document summary = summaryOf(run);
        EXPECT_STREQ(summary["scene"].GetString(), c.scene) << "frame " << c.frames;
        if (c.egg != nullptr) {
            ASSERT_TRUE(summary["egg"].IsString());
            EXPECT_STREQ(summary["egg"].GetString(), c.egg) << "frame " << c.frames;
            EXPECT_STREQ(summary["state"].GetString(), "Playing");
        }
    }
}

TEST(Host, AScriptSendsTheGameToTheBackgroundAndBack) {
    testsupport::TempDir dir;
    struct Case {
        const char* script;
        const char* egg;
    };
    // The frame count goes on in the background, since later script lines and the end at 155 are
    // still reached. The second case differs from the first only in coming back at 140, which
    // shows that the earlier tap is not kept.
    const Case cases[] = {
        // In the background the frame loop stands: the egg does not jump.
        {"10 tap 187.5 333.5\n100 background\n120 tap 60 500\n", "Ready"},
        // A tap made while away is dropped, never delivered on the return.
        {"10 tap 187.5 333.5\n100 background\n120 tap 60 500\n140 foreground\n", "Ready"},
        // Back in front the loop runs again and taps jump.
        {"10 tap 187.5 333.5\n100 background\n140 foreground\n150 tap 60 500\n", "Jumping"},
    };
    for (const Case& c : cases) {
        const std::string script = dir.write("input.txt", c.script);
        const HostRun run = runGame({"--script", script, "--frames", "155", "--seed", "4"}, dir);
        ASSERT_EQ(run.status, 0) << run.err;
        rapidjson::Document summary = summaryOf(run);
        ASSERT_TRUE(summary["egg"].IsString()) << c.script;
        EXPECT_STREQ(summary["egg"].GetString(), c.egg) << c.script;
    }
}

TEST(Host, DuringACrossFadeTheSummaryNamesTheIncomingScene) {
    testsupport::TempDir dir;
    // Play at frame 10; the one-second fade into the game runs from frame 11 to 71. Home
    // at game over fades back for a second and a half.
    const std::string script = dir.write("input.txt", "10 tap 187.5 333.5\n");
    // The frames are taken just after the fade begins, near its middle and just before it ends at
    // 71.
    for (const char* frames : {"12", "40", "70"}) {
        const HostRun run = runGame({"--script", script, "--frames", frames, "--seed", "4"}, dir);
        ASSERT_EQ(run.status, 0) << run.err;
        rapidjson::Document summary = summaryOf(run);
        ASSERT_TRUE(summary["scene"].IsString()) << "frame " << frames << ": " << run.out;
        EXPECT_STREQ(summary["scene"].GetString(), "game") << "frame " << frames;
        EXPECT_STREQ(summary["state"].GetString(), "Playing") << "frame " << frames;
    }
}

// The summary without the resident memory, which no two runs share.
std::string outcomeOf(const HostRun& run) {
    rapidjson::Document summary = summaryOf(run);
    // RapidJSON requires an object for RemoveMember, so output that did not parse is turned into
    // plain text first.
    if (!summary.IsObject()) {
        return "no summary";
    }
    // What the machine made of the run, not what the game did: memory and when frames were
    // drawn (a window draws them all; a headless run the last alone).
    for (const char* measured : {"rssKiB", "framesDrawn", "firstFrameNs", "lastFrameNs"}) {
        // RemoveMember may change the order of the members left, but both texts compared go
        // through the same removals and so stay comparable.
        summary.RemoveMember(measured);
    }
    rapidjson::StringBuffer text;
    rapidjson::Writer<rapidjson::StringBuffer> writer(text);
    summary.Accept(writer);
    return text.GetString();
}

TEST(Host, ARecordedGameReplaysToTheSameScoreAndTheSameLastPicture) {
    struct Case {
        const char* what;
        std::vector<std::string> input;
    };
    // One folder serves both cases, so the bot's game starts with the best score that the taps
    // have left in the store.
    testsupport::TempDir dir;
    // Taps found by trying: the egg lands on the first six and misses on the last.
    const std::string taps = dir.write("taps.txt",
                                       "60 tap 187 300\n200 tap 187 300\n245 tap 187 300\n"
                                       "298 tap 187 300\n455 tap 187 300\n500 tap 187 300\n"
                                       "557 tap 187 300\n640 tap 187 300\n");
    // The first of the eight taps presses play; the seven after it are the six landings and the
    // miss.
    const Case cases[] = {
        {"taps", {"--script", taps, "--seed", "1", "--frames", "900"}},
        {"the bot", {"--autoplay", "--frames", "2400"}},  // no seed: the recording picks one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string recording = dir.file("recording.txt");
        std::vector<std::string> arguments = c.input;
        arguments.insert(arguments.end(),
                         {"--record", recording, "--screenshot", dir.file("played.png")});
        const HostRun played = runGame(arguments, dir);
        ASSERT_EQ(played.status, 0) << played.err;
        // A game without a point would make equal outcomes a weak result.
        ASSERT_GT(summaryOf(played)["best"].GetInt(), 0) << "the game scored";

        // The replay plays in a folder of its own: nothing is left in the temporary folder.
        testsupport::Launch replay =
            hostLaunch({"--headless", "--assets", builtAssets(), "--replay", recording,
                        "--screenshot", dir.file("replayed.png")});
        // Points the replay's temporary files at an empty folder inside the test's own, so
        // anything left behind can be found afterwards. The folder has to exist before the process
        // starts.
        replay.environment["TMPDIR"] = dir.file("tmp");
        std::filesystem::create_directories(dir.file("tmp"));
        const HostRun replayed = testsupport::run(replay, dir, "replay");
        ASSERT_EQ(replayed.status, 0) << replayed.err;
        EXPECT_EQ(outcomeOf(replayed), outcomeOf(played));
        // Compares the PNG files byte by byte, so a single differing pixel in the last frame fails
        // the test.
        EXPECT_EQ(testsupport::readFile(dir.file("replayed.png")),
                  testsupport::readFile(dir.file("played.png")))
            << "the same last picture";
        EXPECT_TRUE(std::filesystem::is_empty(dir.file("tmp")));
    }
}

// --record never writes over what the same run reads or writes, nor over the game's own
// files in its data folder (there the best would be lost), however the path is spelt:
// through a link, "..", a hard link, or a link to a file not made yet.
TEST(Host, ARecordingIsRefusedOverTheScriptOrTheGamesOwnFiles) {
    testsupport::TempDir dir;
    const HostRun made = runGame({"--autoplay", "--frames", "900", "--seed", "2"}, dir);
    ASSERT_EQ(made.status, 0) << made.err;
    const std::string data = dir.file("data");
    const std::string store = data + "/UserDefault.sqlite";
    const std::string script = dir.write("script.txt", "10 tap 187.5 333.5\n");
    namespace fs = std::filesystem;
    fs::create_symlink(script, dir.file("link-to-script"));
    fs::create_symlink(store, dir.file("link-to-store"));
    fs::create_symlink(data + "/window.txt", dir.file("link-to-window-not-made-yet"));
    fs::create_hard_link(store, dir.file("hard-link-to-store"));
    fs::create_directories(dir.file("elsewhere"));
    const std::string storeBefore = testsupport::readFile(store);
    const struct {
        const char* what;
        std::string record;
        std::vector<std::string> more;
    } cases[] = {
        {"the script", script, {"--script", script}},
        {"the script through a link", dir.file("link-to-script"), {"--script", script}},
        {"the script through ..", dir.file("elsewhere/../script.txt"), {"--script", script}},
        {"the screenshot", dir.file("shot.png"), {"--screenshot", dir.file("shot.png")}},
        {"the store", store, {}},
        {"the store through a link", dir.file("link-to-store"), {}},
        {"the store through a hard link", dir.file("hard-link-to-store"), {}},
        {"the store's journal, not made yet", store + "-wal", {}},
        {"the leaderboard", data + "/gpg-leaderboards.txt", {}},
        {"window.txt through a link, not made yet", dir.file("link-to-window-not-made-yet"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> arguments{"--autoplay", "--frames", "60", "--record", c.record};
        arguments.insert(arguments.end(), c.more.begin(), c.more.end());
        const HostRun run = runGame(arguments, dir);
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_NE(run.err.find("brimble: --record " + c.record), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("record into another file"), std::string::npos) << run.err;
        EXPECT_EQ(testsupport::readFile(script), "10 tap 187.5 333.5\n");
        EXPECT_EQ(testsupport::readFile(store), storeBefore);
        EXPECT_FALSE(fs::exists(data + "/window.txt"));
        EXPECT_FALSE(fs::exists(store + "-wal"));
        EXPECT_FALSE(fs::exists(dir.file("shot.png")));
    }
    const HostRun again = runGame({"--frames", "1"}, dir);
    EXPECT_EQ(summaryOf(again)["best"].GetInt(), summaryOf(made)["best"].GetInt());
}

// A recording that cannot be written says why, and leaves no file behind, empty or cut
// short: the path keeps what it held before.
TEST(Host, ARecordingThatCannotBeWrittenSaysWhyAndLeavesThePathAsItWas) {
    testsupport::TempDir dir;
    const std::string missing = dir.file("no-such-folder/game.txt");
    const HostRun noFolder = runGame({"--frames", "5", "--record", missing}, dir);
    EXPECT_EQ(noFolder.status, 1);
    EXPECT_NE(noFolder.err.find("brimble: --record cannot write \"" + missing +
                                "\": No such file or directory"),
              std::string::npos)
        << noFolder.err;
    // The store its start was read from is closed as after a game: no journal is left.
    for (const char* journal : {"UserDefault.sqlite-wal", "UserDefault.sqlite-shm"}) {
        EXPECT_FALSE(std::filesystem::exists(dir.file(std::string("data/") + journal))) << journal;
    }

    // A full disk (a file-size limit, which the log's own file stays under) once the game
    // has recorded a while: a finger moving on every frame.
    std::string moves;
    for (int frame = 1; frame <= 3000; ++frame) {
        moves += std::to_string(frame) + " move 5 5\n";
    }
    const std::string script = dir.write("moves.txt", moves);
    const std::string kept = dir.write("game.txt", "seed 1\nframe 720x1280\n9 end\n");
    testsupport::Launch launch =
        hostLaunch({"--headless", "--script", script, "--frames", "3000", "--seed", "3", "--assets",
                    builtAssets(), "--data", dir.file("data"), "--record", kept});
    const HostRun full =
        testsupport::run(testsupport::withFileSizeLimit(launch, 32 * 1024), dir, "full");
    EXPECT_EQ(full.status, 1) << full.err;
    EXPECT_NE(full.err.find("brimble: --record cannot write \"" + kept + "\": File too large"),
              std::string::npos)
        << full.err;
    EXPECT_EQ(testsupport::readFile(kept), "seed 1\nframe 720x1280\n9 end\n");

    // A game that never started (here: a window, and no display) recorded nothing.
    const std::string never = dir.file("never.txt");
    testsupport::Launch windowed = hostLaunch({"--frames", "30", "--assets", builtAssets(),
                                               "--data", dir.file("data"), "--record", never});
    windowed.environment["SDL_VIDEODRIVER"] = std::nullopt;
    windowed.environment["DISPLAY"] = std::nullopt;
    windowed.environment["WAYLAND_DISPLAY"] = std::nullopt;
    const HostRun unplayed = testsupport::run(windowed, dir, "unplayed");
    EXPECT_EQ(unplayed.status, 1) << unplayed.err;
    EXPECT_FALSE(std::filesystem::exists(never)) << testsupport::readFile(never);
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        EXPECT_EQ(entry.path().filename().string().find(".txt.tmp"), std::string::npos)
            << entry.path();
    }
}

// A recording may go to a device or a FIFO (another program reading it as it comes), never
// in place of one; a FIFO nobody reads is refused at once, and a folder is no recording.
TEST(Host, ARecordingGoesIntoADeviceOrAFifoAndNeverReplacesOne) {
    testsupport::TempDir dir;
    const HostRun intoNull = runGame({"--frames", "30", "--record", "/dev/null"}, dir);
    EXPECT_EQ(intoNull.status, 0) << intoNull.err;
    struct stat null {};
    ASSERT_EQ(stat("/dev/null", &null), 0);
    EXPECT_TRUE(S_ISCHR(null.st_mode)) << "/dev/null is still the device";

    // Through the system's name of its own standard output, here a pipe another program
    // reads, as "brimble --record /dev/stdout | ..." would.
    testsupport::Launch piped = hostLaunch({"-c", "\"$0\" \"$@\" | cat > \"$PIPED\""});
    piped.program = "/bin/sh";
    for (const std::string& word : testsupport::commandFor(BRIMBLE_HOST_PATH)) {
        piped.arguments.push_back(word);
    }
    piped.arguments.insert(piped.arguments.end(),
                           {"--headless", "--frames", "30", "--seed", "4", "--assets",
                            builtAssets(), "--data", dir.file("data"), "--record", "/dev/stdout"});
    piped.environment["PIPED"] = dir.file("piped.txt");
    const HostRun throughPipe = testsupport::run(piped, dir, "piped");
    EXPECT_EQ(throughPipe.status, 0) << throughPipe.err;
    EXPECT_NE(testsupport::readFile(dir.file("piped.txt")).find("seed 4\nframe 720x1280\n"),
              std::string::npos)
        << testsupport::readFile(dir.file("piped.txt"));

    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const HostRun unread = runGame({"--frames", "30", "--record", fifo}, dir);
    EXPECT_EQ(unread.status, 1);
    EXPECT_NE(unread.err.find("brimble: --record cannot write \"" + fifo + "\": "),
              std::string::npos)
        << unread.err;

    const HostRun folder = runGame({"--frames", "30", "--record", dir.path()}, dir);
    EXPECT_EQ(folder.status, 2);
    EXPECT_NE(folder.err.find("is a folder"), std::string::npos) << folder.err;
}

TEST(Host, AWindowsGameReplaysTheSameWhateverItsFrameTimes) {
    // The window runs in real time on SDL's dummy video driver, its frame times as uneven as
    // the machine makes them; the game steps in fixed steps, so the replay matches.
    testsupport::TempDir dir;
    const std::string recording = dir.file("window.txt");
    testsupport::Launch window =
        hostLaunch({"--autoplay", "--frames", "300", "--summary", "--verbose", "--assets",
                    builtAssets(), "--data", dir.file("data"), "--record", recording,
                    "--screenshot", dir.file("window.png")});
    window.environment["SDL_VIDEODRIVER"] = "dummy";
    const HostRun played = testsupport::run(window, dir, "window");
    ASSERT_EQ(played.status, 0) << played.err;
    EXPECT_NE(testsupport::readFile(recording).find("\nframe 432x768\n"), std::string::npos)
        << "the window picked its frame from the dummy display (1024 x 768)";
    // While its renderer started, the window decoded ahead what the home screen then showed
    // (and it picked the sky ahead too, which the replay below would show if it drew apart):
    // each of the ten taken, or decoded again when wanted before the thread had it, and
    // nothing beside them.
    const std::string said = played.out + played.err;
    const size_t line = said.find("TextureCache: ");
    ASSERT_NE(line, std::string::npos) << said;
    int taken = -1;
    int asked = -1;
    int again = -1;
    int beside = -1;
    ASSERT_EQ(std::sscanf(said.c_str() + line,
                          "TextureCache: %d of %d pictures decoded ahead were taken, %d decoded "
                          "again, %d decoded beside them",
                          &taken, &asked, &again, &beside),
              4)
        << said.substr(line, 120);
    EXPECT_EQ(asked, 10);
    EXPECT_EQ(taken + again, 10);
    EXPECT_EQ(beside, 0);

    const HostRun headless = runHost({"--headless", "--assets", builtAssets(), "--replay",
                                      recording, "--screenshot", dir.file("headless.png")},
                                     dir);
    ASSERT_EQ(headless.status, 0) << headless.err;
    EXPECT_EQ(outcomeOf(headless), outcomeOf(played));
    EXPECT_EQ(testsupport::readFile(dir.file("headless.png")),
              testsupport::readFile(dir.file("window.png")));
}

TEST(Host, AReplayNeedsARecordingAndTakesNothingItHolds) {
    testsupport::TempDir dir;
    const std::string plain = dir.write("plain.txt", "10 tap 187.5 333.5\n");
    // The plain script has events but no header lines, and those are what make a file a recording.
    const HostRun notRecording = runHost({"--headless", "--replay", plain}, dir);
    EXPECT_EQ(notRecording.status, 2);
    EXPECT_NE(notRecording.err.find("is not a recording"), std::string::npos) << notRecording.err;

    const std::string recording = dir.write("rec.txt", "seed 3\nframe 720x1280\n5 tap 1 1\n");
    // The seed and frame given here equal the recorded ones and are still refused: what counts is
    // that the option is present, not its value.
    const std::vector<std::vector<std::string>> clashes = {
        {"--seed", "3"},     {"--frame", "720x1280"}, {"--data", dir.file("data")},
        {"--script", plain}, {"--autoplay"},          {"--record", dir.file("again.txt")}};
    for (const std::vector<std::string>& given : clashes) {
        const std::string clash = given[0];
        std::vector<std::string> arguments{"--headless", "--replay", recording};
        arguments.insert(arguments.end(), given.begin(), given.end());
        const HostRun run = runHost(arguments, dir);
        EXPECT_EQ(run.status, 2) << clash;
        EXPECT_NE(run.err.find("--replay takes no " + clash), std::string::npos) << run.err;
        // The refusal comes before the data folder is made, so a rejected command line leaves
        // nothing on disk.
        EXPECT_FALSE(std::filesystem::exists(dir.file("data"))) << clash;
    }
    // Header lines are only header lines before the first event.
    const std::string late = dir.write("late.txt", "5 tap 1 1\nseed 3\n");
    EXPECT_EQ(runHost({"--headless", "--replay", late}, dir).status, 2);
}

// A replay plays in a folder of its own under TMPDIR; an empty TMPDIR is no TMPDIR, as for
// every program, and the system's temporary folder serves. One that cannot be used is named
// with the reason.
TEST(Host, AReplayTakesItsFolderFromTmpdirOrTheSystemsTemporaryFolder) {
    testsupport::TempDir dir;
    const std::string recording = dir.file("recording.txt");
    ASSERT_EQ(runGame({"--frames", "30", "--seed", "3", "--record", recording}, dir).status, 0);
    const struct {
        const char* what;
        std::optional<std::string> tmpdir;
        int status;
        std::string said;
    } cases[] = {
        {"empty", std::string(), 0, ""},
        {"unset", std::nullopt, 0, ""},
        {"a folder that is not there", dir.file("no-such-folder"), 1,
         "brimble: cannot make a folder for the replay in " + dir.file("no-such-folder") +
             " (No such file or directory); set TMPDIR"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::Launch replay =
            hostLaunch({"--headless", "--assets", builtAssets(), "--replay", recording});
        replay.environment["TMPDIR"] = c.tmpdir;
        const HostRun run = testsupport::run(replay, dir, "replay");
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    }
}

// A recorded game lasts at least one frame: an end line at frame 0 is no game (it once read as
// "no limit", and the replay played for ever).
TEST(Host, AReplayEndingAtFrameZeroIsRefused) {
    testsupport::TempDir dir;
    const std::string recording = dir.write("rec.txt", "seed 3\nframe 720x1280\nbest 0\n0 end\n");
    for (const std::vector<std::string>& how :
         {std::vector<std::string>{"--headless"}, std::vector<std::string>{}}) {
        std::vector<std::string> arguments = how;
        arguments.insert(arguments.end(), {"--assets", builtAssets(), "--replay", recording});
        const HostRun run = runHost(arguments, dir, std::chrono::seconds(30));
        ASSERT_FALSE(run.hung) << "the replay played for ever";
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_NE(run.err.find("--replay " + recording + " ends at frame 0"), std::string::npos)
            << run.err;
    }
}

TEST(Host, BadScriptLinesAreAUsageErrorNamingTheLine) {
    struct BadScript {
        const char* text;
        int line;
    };
    // Line numbers start at 1 and blank lines count, which is why the bad line after an empty one
    // is 3. The list covers missing, extra and malformed fields, a number too large to hold
    // (1e999), an hour past 23, repeated header lines and a header line after an event.
    const BadScript cases[] = {
        {"soon tap 10 10\n", 1},
        {"10 tap 10\n", 1},
        {"1 back\n2 jump\n", 2},
        {"1 back\n\n3 back now\n", 3},
        {"-1 back\n", 1},
        {"4 tap ten 10\n", 1},
        {"4\n", 1},
        {"4 tap 1e999 3\n", 1},
        // The lines a recording adds.
        {"5 press 1\n", 1},
        {"5 release 1 2 3 4\n", 1},
        {"5 cancel x\n", 1},
        {"5 keydown\n", 1},
        {"5 keyup back\n", 1},
        {"1 end\n2 end\n", 2},
        {"seed 1\nseed 2\n", 2},
        {"frame 720\n", 1},
        {"hour 24\n", 1},
        {"music maybe\n", 1},
        {"5 back\nbest 3\n", 2},
    };
    for (const BadScript& c : cases) {
        testsupport::TempDir dir;
        const std::string script = dir.write("bad.txt", c.text);
        const HostRun run = runGame({"--script", script, "--frames", "1"}, dir);
        EXPECT_EQ(run.status, 2) << c.text;
        EXPECT_NE(run.err.find("line " + std::to_string(c.line) + ":"), std::string::npos)
            << c.text << run.err;
        EXPECT_NE(run.err.find("usage: brimble"), std::string::npos) << c.text;
    }
    // A script that cannot be read ends with the same status, but the message names the file, as
    // there is no line to point to.
    testsupport::TempDir dir;
    const HostRun unreadable =
        runGame({"--script", dir.file("no-such-script"), "--frames", "1"}, dir);
    EXPECT_EQ(unreadable.status, 2);
    EXPECT_NE(unreadable.err.find("no-such-script"), std::string::npos);
}

TEST(Host, AnIncompleteAssetFolderIsOneLineNamingWhatIsMissing) {
    testsupport::TempDir dir;
    const std::string assets = dir.file("assets");
    // Copies two folders out of the full set, so the common files and one profile are present
    // while the other profiles are missing.
    std::filesystem::create_directories(assets);
    std::filesystem::copy(builtAssets() + "/common", assets + "/common",
                          std::filesystem::copy_options::recursive);
    std::filesystem::copy(builtAssets() + "/iphone6", assets + "/iphone6",
                          std::filesystem::copy_options::recursive);
    const HostRun run = runHost(
        {"--headless", "--frames", "1", "--assets", assets, "--data", dir.file("data")}, dir);
    // The command line itself is valid here, so the status is 1 and not the 2 of a usage error.
    EXPECT_EQ(run.status, 1);
    // Position 0 means that nothing is printed before this message, and the single newline counted
    // below means that nothing follows it.
    EXPECT_EQ(run.err.find("brimble: incomplete asset folder " + assets + ": missing "), 0u)
        << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find("bg_1.png"), std::string::npos)
        << "names a missing picture: " << run.err;

    // The font is now missing from the folder that was complete before, and the message has to
    // name it although the profile pictures are still missing too.
    std::filesystem::remove(assets + "/common/fonts/CarterOne.ttf");
    const HostRun noFont = runHost(
        {"--headless", "--frames", "1", "--assets", assets, "--data", dir.file("data")}, dir);
    EXPECT_EQ(noFont.status, 1);
    EXPECT_NE(noFont.err.find("common/fonts/CarterOne.ttf"), std::string::npos) << noFont.err;
}

}  // namespace
