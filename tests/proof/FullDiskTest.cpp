#include "ProofFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// The disk fills up between two games (here: no file may grow past the store's journal as
// the first game left it). The game plays on, keeps its best in memory, tries it at every
// point, and its summary says once that the best could not be saved.
TEST(FullDisk, TheGamePlaysOnAndItsSummarySaysTheBestIsNotSaved) {
    testsupport::TempDir dir;
    const std::string data = dir.file("data");
    const proof::HostRun first = proof::runHost(
        {"--headless", "--frames", "1", "--data", data, "--assets", proof::builtAssets()}, dir);
    ASSERT_EQ(first.status, 0) << first.err;
    const std::string journal = data + "/UserDefault.sqlite-wal";
    ASSERT_TRUE(fs::exists(journal));

    testsupport::Launch game;
    game.program = BRIMBLE_HOST_PATH;
    game.arguments = {"--headless", "--autoplay", "--frames", "1500",     "--seed",
                      "5",          "--data",     data,       "--assets", proof::builtAssets()};
    const auto full = static_cast<long long>(fs::file_size(journal));
    const proof::HostRun run =
        testsupport::run(testsupport::withFileSizeLimit(game, full), dir, "full");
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

}  // namespace
