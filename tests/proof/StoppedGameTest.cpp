#include "ProofFixtures.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The line count of `text` that hold `part`.
size_t linesHolding(const std::string& text, const std::string& part) {
    size_t count = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end;
        count += text.compare(start, end - start, part) != 0 &&
                         text.substr(start, end - start).find(part) != std::string::npos
                     ? 1
                     : 0;
        start = end + 1;
    }
    return count;
}

/// A second game on the same data folder, stopped (SIGSTOP: a debugger, a closed laptop
/// lid) while it holds one of the game's locks. Killed and reaped on every way out.
class StoppedGame {
public:
    StoppedGame(const char* kind, const std::string& file, const testsupport::TempDir& scratch) {
        testsupport::Launch launch;
        launch.program = BRIMBLE_LOCK_HOLDER_PATH;
        launch.arguments = {kind, file};
        m_child = std::make_unique<testsupport::Child>(launch, scratch, "holder");
        m_ready = m_child->waitForOutput("locked") && m_child->signal(SIGSTOP);
    }
    ~StoppedGame() { m_child->kill(); }

    bool isHoldingTheLock() const { return m_ready; }

private:
    std::unique_ptr<testsupport::Child> m_child;
    bool m_ready = false;
};

std::vector<std::string> autoplay(const std::string& data) {
    return {"--headless", "--autoplay", "--frames", "1500",     "--seed",
            "5",          "--data",     data,       "--assets", proof::builtAssets()};
}

// The leaderboard stand-in's lock: the game plays, submits its scores (kept in memory) and
// ends as always; it never waits for the stopped game.
TEST(StoppedGame, HoldingTheLeaderboardLockNeverStopsTheOtherGame) {
    testsupport::TempDir dir;
    const std::string data = dir.file("data");
    fs::create_directories(data);
    StoppedGame other("flock", data + "/gpg-leaderboards.txt.lock", dir);
    ASSERT_TRUE(other.isHoldingTheLock());

    const proof::HostRun run = proof::runHost(autoplay(data), dir, std::chrono::seconds(60));
    ASSERT_FALSE(run.hung) << "the game waited for the stopped one";
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_GT(proof::bestOf(run), 0);
    EXPECT_EQ(linesHolding(run.err, "is locked by another game"), 1u) << run.err;
}

// The settings store's write lock: the game keeps what it sets in memory instead of waiting
// at every set, says once that the store is held, and says in the summary that the best
// could not be saved.
TEST(StoppedGame, HoldingTheSettingsStoreCostsTheOtherGameOneWaitAndItSaysTheBestIsUnsaved) {
    testsupport::TempDir dir;
    const std::string data = dir.file("data");
    const proof::HostRun first = proof::runHost(
        {"--headless", "--frames", "1", "--data", data, "--assets", proof::builtAssets()}, dir);
    ASSERT_EQ(first.status, 0) << first.err;
    StoppedGame other("sqlite", data + "/UserDefault.sqlite", dir);
    ASSERT_TRUE(other.isHoldingTheLock());

    const proof::HostRun run = proof::runHost(autoplay(data), dir, std::chrono::seconds(60));
    ASSERT_FALSE(run.hung);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_GT(proof::bestOf(run), 1) << "more than one set came while the store was held";
    EXPECT_EQ(linesHolding(run.err, "UserDefault: cannot store"), 0u)
        << "no set waited and failed\n"
        << run.err;
    EXPECT_EQ(linesHolding(run.err, "busy"), 1u) << run.err;
    rapidjson::Document summary = proof::summaryOf(run);
    ASSERT_TRUE(summary.HasMember("bestSaved")) << run.out;
    EXPECT_FALSE(summary["bestSaved"].GetBool()) << run.out;
}

}  // namespace
