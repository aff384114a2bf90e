#include "support/HostProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
    arguments.insert(arguments.end(),
                     {"--headless", "--assets", builtAssets(), "--data", dir.file("data")});
    return runHost(arguments, dir);
}

rapidjson::Document summaryOf(const HostRun& run) {
    rapidjson::Document summary;
    summary.Parse(run.out.c_str());
    EXPECT_FALSE(summary.HasParseError()) << run.out << run.err;
    return summary;
}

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
            EXPECT_EQ(summary["searchPaths"].Size(), 1u) << c.frame;
        }
        EXPECT_STREQ(summary["searchPaths"][0].GetString(), "common");
        EXPECT_EQ(summary["design"][0].GetInt(), c.designWidth) << c.frame;
        EXPECT_EQ(summary["design"][1].GetInt(), c.designHeight) << c.frame;
        EXPECT_STREQ(summary["scene"].GetString(), "home") << c.frame;
        EXPECT_STREQ(summary["state"].GetString(), "Init");
        EXPECT_TRUE(summary["egg"].IsNull());
    }
}

TEST(Host, TheBotReachesDoubleDigitsAndTheBestSurvivesARestart) {
    testsupport::TempDir dir;
    const HostRun played = runGame({"--autoplay", "--frames", "3600", "--seed", "1"}, dir);
    ASSERT_EQ(played.status, 0) << played.err;
    rapidjson::Document summary = summaryOf(played);
    EXPECT_STREQ(summary["scene"].GetString(), "game");
    const int best = summary["best"].GetInt();
    EXPECT_GE(best, 10);
    EXPECT_GE(best, summary["score"].GetInt());

    const HostRun again = runGame({"--frames", "1"}, dir);
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(summaryOf(again)["best"].GetInt(), best);
}

TEST(Host, TheBestSurvivesAKillAtAnyMoment) {
    testsupport::TempDir dir;
    std::vector<std::string> arguments{
        "--headless", "--autoplay", "--frames",    "4000000", "--seed",
        "2",          "--assets",   builtAssets(), "--data",  dir.file("data")};
    testsupport::Child child(hostLaunch(arguments), dir, "killed");
    ASSERT_TRUE(child.isStarted());
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    child.kill();

    const HostRun after = runGame({"--frames", "1"}, dir);
    ASSERT_EQ(after.status, 0) << after.err;
    EXPECT_GT(summaryOf(after)["best"].GetInt(), 0) << "points scored before the kill are kept";
    EXPECT_EQ(after.err.find("UserDefault:"), std::string::npos)
        << "the store opened cleanly: " << after.err;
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
    const Case cases[] = {
        // In the background the frame loop stands: the tap waits, the egg does not jump.
        {"10 tap 187.5 333.5\n100 background\n120 tap 60 500\n", "Ready"},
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

TEST(Host, BadScriptLinesAreAUsageErrorNamingTheLine) {
    struct BadScript {
        const char* text;
        int line;
    };
    const BadScript cases[] = {
        {"soon tap 10 10\n", 1},
        {"10 tap 10\n", 1},
        {"1 back\n2 jump\n", 2},
        {"1 back\n\n3 back now\n", 3},
        {"-1 back\n", 1},
        {"4 tap ten 10\n", 1},
        {"4\n", 1},
        {"4 tap 1e999 3\n", 1},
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
    testsupport::TempDir dir;
    const HostRun unreadable =
        runGame({"--script", dir.file("no-such-script"), "--frames", "1"}, dir);
    EXPECT_EQ(unreadable.status, 2);
    EXPECT_NE(unreadable.err.find("no-such-script"), std::string::npos);
}

TEST(Host, AnIncompleteAssetFolderIsOneLineNamingWhatIsMissing) {
    testsupport::TempDir dir;
    const std::string assets = dir.file("assets");
    std::filesystem::create_directories(assets);
    std::filesystem::copy(builtAssets() + "/common", assets + "/common",
                          std::filesystem::copy_options::recursive);
    std::filesystem::copy(builtAssets() + "/iphone6", assets + "/iphone6",
                          std::filesystem::copy_options::recursive);
    const HostRun run = runHost(
        {"--headless", "--frames", "1", "--assets", assets, "--data", dir.file("data")}, dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.find("brimble: incomplete asset folder " + assets + ": missing "), 0u)
        << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find("bg_1.png"), std::string::npos)
        << "names a missing picture: " << run.err;

    std::filesystem::remove(assets + "/common/fonts/CarterOne.ttf");
    const HostRun noFont = runHost(
        {"--headless", "--frames", "1", "--assets", assets, "--data", dir.file("data")}, dir);
    EXPECT_EQ(noFont.status, 1);
    EXPECT_NE(noFont.err.find("common/fonts/CarterOne.ttf"), std::string::npos) << noFont.err;
}

}  // namespace
