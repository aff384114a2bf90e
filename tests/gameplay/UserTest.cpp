#include "gameplay/User.h"

#include "GameConfig.h"
#include "engine/io/UserDefault.h"
#include "engine/plugin/SocialAgent.h"
#include "gameplay/GameWorld.h"
#include "sdk/gpg/AndroidPlatformConfiguration.h"
#include "sdk/gpg/GameServices.h"
#include "sdk/gpg/LeaderboardManager.h"
#include "sdk/gpg/StandInScript.h"
#include "services/GamePage.h"
#include "services/PlayServicesUtil.h"
#include "services/StateManager.h"
#include "settings/DBHelper.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <ostream>
#include <thread>
#include <vector>

namespace {

/// A player signed in to the Play Games stand-in, whose leaderboard keeps its best score in
/// the test's writable directory.
class SignedInPlayer {
public:
    SignedInPlayer() {
        gpg::StandInScript::reset();
        gpg::StandInScript::setSignInDelay(std::chrono::milliseconds(1));
        // The callback captures this object's address and sets the flag whatever the outcome, so
        // the IsAuthorized() check below is what decides whether the sign-in worked.
        StateManager::initServices(
            gpg::AndroidPlatformConfiguration(), nullptr,
            [this](gpg::AuthOperation, gpg::AuthStatus) { m_finished = true; });
        com::vesk::plugin::PlayServicesUtil::sigin();
        // Waits at most 500 x 10 ms = 5 s, so a sign-in that never answers fails the check below
        // instead of hanging the run.
        for (int wait = 0; wait < 500 && !m_finished; ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_TRUE(StateManager::getGameServices()->IsAuthorized());
    }
    ~SignedInPlayer() {
        // The services go first, since their callback still points at this object.
        StateManager::destroyServices();
        gpg::StandInScript::reset();
    }

    /// The best score the leaderboard holds, once every submission has been handled.
    std::optional<uint64_t> leaderboardScore() {
        gpg::GameServices* services = StateManager::getGameServices();
        services->waitUntilIdle();
        // Empty when no score has been stored, which the cases use to tell "nothing submitted"
        // from a submitted number.
        return services->Leaderboards().getStoredScore(config::kLeaderboardId);
    }

private:
    // Atomic because the callback may run on a different thread from the waiting loop.
    std::atomic<bool> m_finished{false};
};

/// A fresh score record that notes every best score it stores.
class RecordingUser : public User {
public:
    // The setter is virtual, so saves that User starts itself pass through here too. The value is
    // noted before the base class handles it, so the list shows what was asked for, even where a
    // higher best is kept.
    void setBestScore(int value) override {
        stored.push_back(value);
        User::setBestScore(value);
    }

    std::vector<int> stored;
};

// An empty storedBest means the store has no entry at all, and an empty expectedSubmitted that the
// leaderboard received nothing. expectedSaves is in order: from a best of 5, reaching 7 saves 6
// and then 7, while a tie at 5 saves nothing.
struct ScoreCase {
    const char* name;
    std::optional<int> storedBest;
    int reached;
    std::vector<int> expectedSaves;
    int expectedBest;
    std::optional<uint64_t> expectedSubmitted;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of raw
// bytes.
void PrintTo(const ScoreCase& c, std::ostream* out) {
    *out << c.name;
}

class UserScoreTest : public ::testing::TestWithParam<ScoreCase> {
protected:
    GameWorld world;
};

INSTANTIATE_TEST_SUITE_P(
    Games, UserScoreTest,
    ::testing::Values(ScoreCase{"PastTheBest", 5, 7, {6, 7}, 7, 7},
                      ScoreCase{"TieWithTheBest", 5, 5, {}, 5, std::nullopt},
                      ScoreCase{"BelowTheBest", 5, 3, {}, 5, std::nullopt},
                      ScoreCase{"FirstGameEver", std::nullopt, 1, {1}, 1, 1},
                      ScoreCase{"NoPointAtAll", std::nullopt, 0, {}, 0, std::nullopt}),
    [](const ::testing::TestParamInfo<ScoreCase>& info) { return std::string(info.param.name); });

TEST_P(UserScoreTest, SavesEveryPointPastTheOldBestAndNoOther) {
    const ScoreCase& c = GetParam();
    if (c.storedBest) {
        DBHelper::saveInt("best-score", *c.storedBest);
    }
    // Signed in before any point is scored, and declared before the record, so the services
    // outlive it.
    SignedInPlayer player;
    RecordingUser user;
    EXPECT_EQ(user.getBestScore(), c.storedBest.value_or(0));
    EXPECT_EQ(user.getScore(), 0);

    // Starting a game at 0 must not count as a save, even when no best exists yet.
    user.setScore(0);
    for (int point = 0; point < c.reached; ++point) {
        user.increaseScore();
    }
    EXPECT_EQ(user.getScore(), c.reached);
    EXPECT_EQ(user.stored, c.expectedSaves);
    EXPECT_EQ(user.getBestScore(), c.expectedBest);
    EXPECT_EQ(player.leaderboardScore(), c.expectedSubmitted);

    // What a restart of the program finds: the store reopened from its file.
    engine::UserDefault::destroyInstance();
    // The default of -1 tells a missing entry from a stored 0: a first game without a point must
    // leave no entry behind.
    EXPECT_EQ(DBHelper::getInt("best-score", -1),
              c.storedBest || c.reached > 0 ? c.expectedBest : -1);
    RecordingUser afterRestart;
    EXPECT_EQ(afterRestart.getBestScore(), c.expectedBest);
}

TEST(User, ANewGameNeverLowersTheBest) {
    GameWorld world;
    RecordingUser user;
    // A jump straight to 9 is one save of 9, not one for each point on the way.
    user.setScore(9);
    user.setScore(0);
    EXPECT_EQ(user.getScore(), 0);
    EXPECT_EQ(user.getBestScore(), 9);
    EXPECT_EQ(user.stored, (std::vector<int>{9}));
    EXPECT_EQ(DBHelper::getInt("best-score", 0), 9);
}

// Two games on one data folder: this one read its best (10) at start, the other has since
// stored 20. Beating 10 here must not bring the stored best down to 11.
TEST(User, AGameStartedEarlierNeverLowersTheBestAnotherGameStoredSince) {
    GameWorld world;
    DBHelper::saveInt("best-score", 10);
    RecordingUser user;
    ASSERT_EQ(user.getBestScore(), 10);
    const std::string path = engine::UserDefault::getInstance()->getFilePath();
    ASSERT_FALSE(path.empty());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // A second connection changes the file behind the settings store's back. UPDATE touches only
    // an existing row, so this relies on the saveInt() above having reached the file.
    ASSERT_EQ(sqlite3_exec(other, "UPDATE settings SET value = 20 WHERE key = 'best-score'",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);

    // 11 beats the 10 this record knows but not the 20 in the file, so the record must adopt 20
    // rather than write 11.
    user.setScore(11);
    EXPECT_EQ(DBHelper::getInt("best-score", 0), 20);
    EXPECT_EQ(user.getBestScore(), 20) << "the best of this device is the other game's";
    engine::UserDefault::destroyInstance();
    EXPECT_EQ(DBHelper::getInt("best-score", 0), 20) << "after a restart too";
}

TEST(User, IsOneRecordForTheWholeProgram) {
    GameWorld world;
    EXPECT_EQ(User::getInstance(), User::getInstance());
}

}  // namespace

namespace {

using engine::plugin::SocialAgent;

/// The social agent with no browser behind it, recording what the score record asks of it.
class SocialNetwork {
public:
    // The agent is shared by the whole program, so it is reset here and again in the destructor to
    // keep one test's calls out of the next. The opener reports success without opening anything.
    SocialNetwork() {
        SocialAgent::getInstance()->reset();
        SocialAgent::getInstance()->setUrlOpener([](const std::string&) { return true; });
    }
    ~SocialNetwork() { SocialAgent::getInstance()->reset(); }

    std::vector<std::string> operations() const {
        std::vector<std::string> names;
        for (const SocialAgent::Call& call : SocialAgent::getInstance()->getCalls()) {
            names.push_back(call.operation);
        }
        return names;
    }

    /// The value of `key` in the last dialog's parameters.
    std::string lastDialogParameter(const std::string& key) const {
        // Stays empty when no dialog carries the key, which lets a test show that nothing was
        // shared.
        std::string value;
        for (const SocialAgent::Call& call : SocialAgent::getInstance()->getCalls()) {
            if (call.operation != "dialog") {
                continue;
            }
            for (const auto& [name, text] : call.params) {
                if (name == key) {
                    value = text;
                }
            }
        }
        return value;
    }
};

TEST(User, SharesTheRunningScoreWithTheGamesLink) {
    GameWorld world;
    SocialNetwork network;
    RecordingUser user;
    user.setScore(12);
    GamePage::setAddress("https://brimble.example.org/");
    user.shareFacebook();
    // Changed back before the checks so that later tests do not see this link; the checks read
    // parameters recorded during the call.
    GamePage::setAddress("");
    EXPECT_EQ(network.lastDialogParameter("name"), "Great!!! I got 12 scores, :))");
    EXPECT_EQ(network.lastDialogParameter("caption"), "Brimble Game");
    EXPECT_EQ(network.lastDialogParameter("description"), "Jump, Jump and Jumps!!!");
    EXPECT_EQ(network.lastDialogParameter("link"), "https://brimble.example.org/");
}

// The same call is made three times: with no scripted answer the login does not succeed, with a
// queued success it logs in but opens no dialog, and once logged in it shares.
TEST(User, ActiveSharingLogsInFirstAndDoesNotShareAfterTheLogin) {
    GameWorld world;
    SocialNetwork network;
    RecordingUser user;
    user.activeFacebook();
    EXPECT_EQ(network.operations(), (std::vector<std::string>{"login"}));
    world.step(2);  // the login's answer arrives on the main thread
    EXPECT_FALSE(SocialAgent::getInstance()->isLoggedIn())
        << "the desktop agent logs in only when scripted";

    // Queued before the call, so that the login finds its answer; the frames stepped afterwards
    // deliver it.
    SocialAgent::getInstance()->queueResult(SocialAgent::Operation::Login, 0, "logged in");
    user.activeFacebook();
    world.step(2);
    ASSERT_TRUE(SocialAgent::getInstance()->isLoggedIn());
    EXPECT_EQ(network.lastDialogParameter("name"), "") << "no share right after the login";

    user.activeFacebook();
    EXPECT_EQ(network.lastDialogParameter("caption"), "Brimble Game");
}

}  // namespace
