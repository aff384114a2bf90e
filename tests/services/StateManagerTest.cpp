/*
 * Drives sign-in, scores, achievements and screens through PlayServicesUtil and StateManager, with
 * the outcomes scripted by StandInScript. The usual path is init(), an optional queued result, an
 * action, a wait for the finish callback, then settle() before state and log are read. Sign-in
 * completes asynchronously, so what the callbacks see is kept in a latch or an atomic. Services
 * are destroyed around each test because StateManager holds them statically.
 */
#include "services/StateManager.h"

#include "engine/io/FileUtils.h"
#include "sdk/gpg/StandInScript.h"
#include "services/LogLines.h"
#include "services/PlayServicesUtil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

using com::vesk::plugin::PlayServicesUtil;
using namespace std::chrono_literals;

namespace {

// Counts finished authorisations and lets a test wait for the next one.
class FinishedLatch {
public:
    // Runs inside the finish callback and samples the in-progress flag there, so a test can tell
    // whether it was cleared before the callback and not merely some time later.
    void arrive(gpg::AuthStatus status) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_count;
            m_last = status;
            m_inProgressWhenFinished = StateManager::isAuthInProgress();
        }
        // Notifies after the lock is released, so that a woken waiter does not run straight into a
        // held mutex.
        m_changed.notify_all();
    }
    // The argument is the total since the latch was made, not a number of further arrivals. A
    // finish that came before the wait therefore still counts. Returns false if the total is not
    // reached within ten seconds.
    bool waitFor(int count) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, 10s, [&] { return m_count >= count; });
    }
    int count() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_count;
    }
    bool inProgressWhenFinished() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_inProgressWhenFinished;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_count = 0;
    gpg::AuthStatus m_last = gpg::AuthStatus::Valid;
    // Starts as true so that a callback that never ran cannot pass for one that saw the flag
    // cleared.
    bool m_inProgressWhenFinished = true;
};

class StateManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        StateManager::destroyServices();
        engine::FileUtils::getInstance()->setWritablePath(folderOf(m_dir));
        gpg::StandInScript::reset();
        // Far below the ten seconds that waitFor() allows, so the delay itself does not cause a
        // timeout.
        gpg::StandInScript::setSignInDelay(5ms);
    }
    void TearDown() override {
        // The callbacks hold a pointer to this fixture, so the services go while its members still
        // exist.
        StateManager::destroyServices();
        gpg::StandInScript::reset();
    }

    void init() {
        StateManager::initServices(
            gpg::AndroidPlatformConfiguration(),
            [this](gpg::AuthOperation) {
                m_inProgressWhenStarted = StateManager::isAuthInProgress();
            },
            [this](gpg::AuthOperation, gpg::AuthStatus status) { m_finished.arrive(status); });
    }

    // Needs init() first and a signed-out player: when one is already signed in, sigin() finishes
    // nothing and the wait would time out. The count is read before the call so that a quick
    // finish is not missed.
    void signIn() {
        const int before = m_finished.count();
        PlayServicesUtil::sigin();
        ASSERT_TRUE(m_finished.waitFor(before + 1));
        StateManager::getGameServices()->waitUntilIdle();
    }

    void settle() { StateManager::getGameServices()->waitUntilIdle(); }

    // Keeps only lines with this tag, so that output from other sources does not disturb exact
    // comparisons.
    std::vector<std::string> bridgeLines(const testsupport::LogCapture& log) {
        return linesStartingWith(log, "I/Glimmerfen: ");
    }

    testsupport::TempDir m_dir;
    FinishedLatch m_finished;
    std::atomic<bool> m_inProgressWhenStarted{false};
};

}  // namespace

// init() is not called here, and SetUp has destroyed whatever services an earlier test left.
TEST_F(StateManagerTest, BeforeTheServicesExistEveryCallDoesNothing) {
    testsupport::LogCapture log;
    PlayServicesUtil::sigin();
    PlayServicesUtil::signOut();
    PlayServicesUtil::unlockAchievement("first-jump");
    PlayServicesUtil::submitHighScore("Board", 12);
    PlayServicesUtil::showAchievements();
    PlayServicesUtil::showLeaderboards();
    PlayServicesUtil::showLeaderboard("Board");
    EXPECT_FALSE(PlayServicesUtil::isAuthInProgress());
    EXPECT_EQ(StateManager::getGameServices(), nullptr);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(StateManagerTest, ASecondInitKeepsTheFirstServicesAndTheirCallbacks) {
    testsupport::LogCapture log;
    init();
    gpg::GameServices* first = StateManager::getGameServices();
    ASSERT_NE(first, nullptr);
    std::atomic<int> secondCalls{0};
    StateManager::initServices(gpg::AndroidPlatformConfiguration(), nullptr,
                               [&](gpg::AuthOperation, gpg::AuthStatus) { ++secondCalls; });
    EXPECT_EQ(StateManager::getGameServices(), first);
    // The "Uninitialized services" line marks real creation and appears once. The second call
    // still logs its first and last lines, although it keeps the existing object.
    EXPECT_EQ(bridgeLines(log), (std::vector<std::string>{
                                    "I/Glimmerfen: Initializing Services",
                                    "I/Glimmerfen: Uninitialized services, so creating",
                                    "I/Glimmerfen: Created",
                                    "I/Glimmerfen: Initializing Services",
                                    "I/Glimmerfen: Created",
                                }));
    signIn();
    EXPECT_EQ(m_finished.count(), 1);
    // The one sign-in reached the first finish callback and not the second, so the later callbacks
    // were dropped, neither added nor swapped in.
    EXPECT_EQ(secondCalls.load(), 0);
}

TEST_F(StateManagerTest, TheFlagSpansTheAuthorisationWhateverItsOutcome) {
    const struct {
        gpg::AuthStatus status;
        bool signedIn;
        const char* line;
    } cases[] = {
        {gpg::AuthStatus::Valid, true, "I/Glimmerfen: Sign in finished with a result of 1"},
        {gpg::AuthStatus::ErrorCanceled, false,
         "I/Glimmerfen: Sign in finished with a result of -3"},
        {gpg::AuthStatus::ErrorInternal, false,
         "I/Glimmerfen: Sign in finished with a result of -1"},
    };
    for (const auto& c : cases) {
        // Rebuilt for each case: the first one leaves the player signed in, and a sign-in would
        // then do nothing.
        StateManager::destroyServices();
        // Cleared so that a true from the previous round cannot satisfy the check below.
        m_inProgressWhenStarted = false;
        init();
        testsupport::LogCapture log;
        // The latch keeps counting across rounds, so the wait is for one more than the count so
        // far.
        const int before = m_finished.count();
        gpg::StandInScript::queueSignInResult(c.status);
        StateManager::beginUserInitiatedSignIn();
        ASSERT_TRUE(m_finished.waitFor(before + 1));
        settle();
        // Together these fix the order: the flag is set before the start callback runs and cleared
        // before the finish callback runs, also when signing in fails.
        EXPECT_TRUE(m_inProgressWhenStarted.load());
        EXPECT_FALSE(m_finished.inProgressWhenFinished());
        EXPECT_FALSE(StateManager::isAuthInProgress());
        EXPECT_EQ(StateManager::getGameServices()->IsAuthorized(), c.signedIn);
        EXPECT_TRUE(hasLine(log, "I/Glimmerfen: StartAuthorizationUI"));
        EXPECT_TRUE(hasLine(log, c.line)) << c.line;
    }
}

TEST_F(StateManagerTest, SignInWhileSignedInDoesNothingAndLogsNothing) {
    init();
    signIn();
    testsupport::LogCapture log;
    PlayServicesUtil::sigin();
    // No finish is expected, so there is nothing for the latch to wait on; settle() gives stray
    // work the time to show up.
    settle();
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(m_finished.count(), 1);
}

TEST_F(StateManagerTest, AScoreSubmittedWhileSignedOutIsNeverSent) {
    init();
    testsupport::LogCapture log;
    PlayServicesUtil::submitHighScore("Board", 12);
    signIn();
    auto& leaderboards = StateManager::getGameServices()->Leaderboards();
    // Looked up only after signing in, which shows that the earlier 12 was dropped and not held
    // back for later. The second score is 13, so the stored value can only come from the later
    // call.
    EXPECT_FALSE(leaderboards.getStoredScore("Board").has_value());
    EXPECT_FALSE(hasLine(log, "I/Glimmerfen: High score submitted"));

    PlayServicesUtil::submitHighScore("Board", 13);
    settle();
    EXPECT_TRUE(hasLine(log, "I/Glimmerfen: High score submitted"));
    EXPECT_EQ(leaderboards.getStoredScore("Board"), 13u);
}

TEST_F(StateManagerTest, SignedOutTheLeaderboardButtonSignsInAndTheOtherScreensDoNothing) {
    init();
    testsupport::LogCapture log;
    PlayServicesUtil::showAchievements();
    PlayServicesUtil::showLeaderboards();
    EXPECT_TRUE(bridgeLines(log).empty());

    PlayServicesUtil::showLeaderboard("Board");
    // Nothing has finished in this test yet, so a total of one is the sign-in started by
    // showLeaderboard().
    ASSERT_TRUE(m_finished.waitFor(1));
    settle();
    EXPECT_TRUE(StateManager::getGameServices()->IsAuthorized());
    EXPECT_TRUE(hasLine(log, "I/Glimmerfen: StartAuthorizationUI"));
    // Signing in is all the button does here; the board is not opened afterwards, even though the
    // player is now signed in.
    EXPECT_FALSE(anyLineContains(log, "Show leaderboard"));
    EXPECT_FALSE(anyLineContains(log, "leaderboard Board screen"));
}

TEST_F(StateManagerTest, SignedInTheScreensOpenAndLogTheirResults) {
    init();
    signIn();
    const struct {
        void (*open)();
        const char* request;
        const char* result;
    } screens[] = {
        {[] { PlayServicesUtil::showAchievements(); }, "Show achievements",
         "Achievements Result: "},
        {[] { PlayServicesUtil::showLeaderboards(); }, "Show leaderboards",
         "Leaderboards Result: "},
        {[] { PlayServicesUtil::showLeaderboard("Board"); }, "Show leaderboard: Board",
         "Leaderboard Result: "},
    };
    for (const auto& screen : screens) {
        for (const bool success : {true, false}) {
            // A screen succeeds when no result is queued, so only the failing round needs one. For
            // the single board that round expects "Leaderboard Result: failure." after the request
            // line.
            if (!success) {
                gpg::StandInScript::queueUIResult(gpg::UIStatus::ErrorCanceled);
            }
            testsupport::LogCapture log;
            screen.open();
            settle();
            const std::string expected =
                std::string("I/Glimmerfen: ") + screen.result + (success ? "success." : "failure.");
            EXPECT_EQ(bridgeLines(log),
                      (std::vector<std::string>{std::string("I/Glimmerfen: ") + screen.request,
                                                expected}));
        }
    }
}

TEST_F(StateManagerTest, SignOutAndAchievementsNeedASignedInPlayer) {
    init();
    signIn();
    testsupport::LogCapture log;
    PlayServicesUtil::unlockAchievement("first-jump");
    settle();
    EXPECT_TRUE(StateManager::getGameServices()->Achievements().isUnlocked("first-jump"));
    PlayServicesUtil::signOut();
    // Signing out reports through the same finish callback: signIn() made the total one, this
    // makes it two.
    ASSERT_TRUE(m_finished.waitFor(2));
    settle();
    EXPECT_FALSE(StateManager::getGameServices()->IsAuthorized());
    PlayServicesUtil::unlockAchievement("second-jump");
    PlayServicesUtil::signOut();
    settle();
    EXPECT_FALSE(StateManager::getGameServices()->Achievements().isUnlocked("second-jump"));
    // The exact list also covers the calls made after signing out: the second unlock and the
    // second signOut() add no line.
    EXPECT_EQ(bridgeLines(log), (std::vector<std::string>{
                                    "I/Glimmerfen: Achievement unlocked",
                                    "I/Glimmerfen: SignOut",
                                    "I/Glimmerfen: Sign in finished with a result of -2",
                                }));
}
