#include "ProofFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// The disk fills up during a game (here: no file may grow past 32 KiB, which the store's
// shared-memory file just fits in, and its journal fills after a few sets). The game plays
// on, keeps its best in memory, tries it at every point, and its summary says that the best
// could not be saved.
TEST(FullDisk, TheGamePlaysOnAndItsSummarySaysTheBestIsNotSaved) {
    testsupport::TempDir dir;
    const std::string data = dir.file("data");
    const proof::HostRun first = proof::runHost(
        {"--headless", "--frames", "1", "--data", data, "--assets", proof::builtAssets()}, dir);
    ASSERT_EQ(first.status, 0) << first.err;

    testsupport::Launch game;
    game.program = BRIMBLE_HOST_PATH;
    game.arguments = {"--headless", "--autoplay", "--frames", "1500",     "--seed",
                      "5",          "--data",     data,       "--assets", proof::builtAssets()};
    const proof::HostRun run =
        testsupport::run(testsupport::withFileSizeLimit(game, 32 * 1024), dir, "full");
    ASSERT_FALSE(run.hung);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_GT(proof::bestOf(run), 1);
    rapidjson::Document summary = proof::summaryOf(run);
    ASSERT_TRUE(summary.HasMember("bestSaved")) << run.out;
    EXPECT_FALSE(summary["bestSaved"].GetBool()) << run.out;
    EXPECT_EQ(run.err.find("UserDefault: cannot store settings"),
              run.err.rfind("UserDefault: cannot store settings"))
        << "said once\n"
        << run.err;

    // With room again, the next game plays and saves as always.
    const proof::HostRun again =
        proof::runHost({"--headless", "--autoplay", "--frames", "1500", "--seed", "5", "--data",
                        data, "--assets", proof::builtAssets()},
                       dir);
    ASSERT_EQ(again.status, 0) << again.err;
    rapidjson::Document saved = proof::summaryOf(again);
    EXPECT_TRUE(saved["bestSaved"].GetBool()) << again.out;
}

// A disk full already at the launch is no question of permissions: the line names the cause
// (here the file-size limit: "File too large"), and nothing is played. Nothing at all may be
// written, so the game's output goes through a pipe, which no such limit holds.
TEST(FullDisk, AtTheLaunchTheLineNamesTheCause) {
    testsupport::TempDir dir;
    const std::string data = dir.file("data");
    testsupport::Launch game;
    game.program = "/bin/sh";
    game.arguments = {"-c", "trap '' XFSZ; (ulimit -f 0 && exec \"$0\" \"$@\") 2>&1 | cat"};
    for (const std::string& word : testsupport::commandFor(BRIMBLE_HOST_PATH)) {
        game.arguments.push_back(word);
    }
    game.arguments.insert(game.arguments.end(), {"--headless", "--frames", "5", "--data", data,
                                                 "--assets", proof::builtAssets()});
    const proof::HostRun run = testsupport::run(game, dir, "full");
    ASSERT_FALSE(run.hung);
    EXPECT_EQ(run.out, "brimble: cannot write in the data folder: " + data + " (File too large)\n");
}

}  // namespace
