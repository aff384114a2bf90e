/*
 * Drives GameServices through sign-in, scores, achievements and screens, with StandInScript
 * setting results and delays. The auth call-backs run on another thread; AuthRecorder collects
 * them under a mutex, and the tests wait for a number of finished events, or for waitUntilIdle(),
 * before they check the outcome. The script's state is static and would carry over from test to
 * test, so the fixture resets it before and after. The writable path points at the fixture's
 * temporary folder, where the leaderboard file is written.
 */
#include "sdk/gpg/GameServices.h"

#include "engine/io/FileUtils.h"
#include "sdk/gpg/StandInScript.h"
#include "services/LogLines.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

// What the auth call-backs saw, and on which thread.
class AuthRecorder {
public:
    struct Event {
        bool finished;
        gpg::AuthOperation operation;
        gpg::AuthStatus status;
        std::thread::id thread;
    };

    // The call-backs keep a pointer to this recorder, so it must outlive the services built from
    // it. It does here: the services are locals of a test body, the recorder a member of the
    // fixture.
    gpg::GameServices::Builder builder() {
        gpg::GameServices::Builder b;
        b.SetOnAuthActionStarted([this](gpg::AuthOperation op) {
            // A start has no result yet; Valid only fills the field, so status means something
            // just for finished events.
            push({false, op, gpg::AuthStatus::Valid, std::this_thread::get_id()});
        });
        b.SetOnAuthActionFinished([this](gpg::AuthOperation op, gpg::AuthStatus status) {
            push({true, op, status, std::this_thread::get_id()});
        });
        return b;
    }

    // Waits (at most a generous guard time) until `count` finished events arrived.
    bool waitForFinished(size_t count) {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The count is a total since the recorder was made, not since this call. On a timeout the
        // result is false, which the callers assert on.
        return m_changed.wait_for(lock, 10s, [&] { return finishedCount() >= count; });
    }

    // Started events are never removed, so this holds from the first start on, even once that
    // operation has finished.
    bool waitForStarted() {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, 10s, [&] { return m_events.size() > finishedCount(); });
    }

    // Returns a copy, so a test can read it while more events arrive.
    std::vector<Event> events() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events;
    }

private:
    void push(Event e) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_events.push_back(e);
        }
        m_changed.notify_all();
    }
    // Call it with m_mutex held. It takes no lock itself, because the wait predicates above
    // already run under that lock and a std::mutex cannot be locked twice by one thread.
    size_t finishedCount() const {
        size_t n = 0;
        for (const auto& e : m_events)
            n += e.finished ? 1 : 0;
        return n;
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Event> m_events;
};

class GameServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(folderOf(m_dir).empty());
        engine::FileUtils::getInstance()->setWritablePath(folderOf(m_dir));
        gpg::StandInScript::reset();
        gpg::StandInScript::setSignInDelay(10ms);
    }
    void TearDown() override { gpg::StandInScript::reset(); }

    std::unique_ptr<gpg::GameServices> create() {
        return m_recorder.builder().Create(gpg::AndroidPlatformConfiguration());
    }

    void signIn(gpg::GameServices& services) {
        const size_t before = m_recorder.events().size();
        services.StartAuthorizationUI();
        // A completed operation leaves two events, so before / 2 is the number finished so far:
        // after a sign-in and a sign-out there are 4 events, and this waits for the third finish.
        // No operation may be running when signIn() is called.
        ASSERT_TRUE(m_recorder.waitForFinished(before / 2 + 1));
        services.waitUntilIdle();
        ASSERT_TRUE(services.IsAuthorized());
    }

    testsupport::TempDir m_dir;
    AuthRecorder m_recorder;
};

}  // namespace

TEST_F(GameServicesTest, SignInReportsStartThenSuccessFromItsOwnThread) {
    auto services = create();
    EXPECT_FALSE(services->IsAuthorized());
    services->StartAuthorizationUI();
    ASSERT_TRUE(m_recorder.waitForFinished(1));

    const auto events = m_recorder.events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_FALSE(events[0].finished);
    EXPECT_EQ(events[0].operation, gpg::AuthOperation::SignIn);
    EXPECT_TRUE(events[1].finished);
    EXPECT_EQ(events[1].status, gpg::AuthStatus::Valid);
    EXPECT_NE(events[0].thread, std::this_thread::get_id());
    EXPECT_EQ(events[0].thread, events[1].thread);
    // No waitUntilIdle() comes first, so the new state must already be in place when the finished
    // call-back runs.
    EXPECT_TRUE(services->IsAuthorized());
}

TEST_F(GameServicesTest, ScriptedFailuresLeaveThePlayerSignedOut) {
    const gpg::AuthStatus failures[] = {
        gpg::AuthStatus::ErrorInternal, gpg::AuthStatus::ErrorNotAuthorized,
        gpg::AuthStatus::ErrorCanceled, gpg::AuthStatus::ErrorTimeout};
    auto services = create();
    // A running total, because waitForFinished() counts from the beginning: the four failures wait
    // for 1 to 4 and the last sign-in for 5.
    size_t finished = 0;
    for (const auto status : failures) {
        gpg::StandInScript::queueSignInResult(status);
        services->StartAuthorizationUI();
        ASSERT_TRUE(m_recorder.waitForFinished(++finished));
        EXPECT_EQ(m_recorder.events().back().status, status);
        EXPECT_FALSE(gpg::IsSuccess(status));
        EXPECT_FALSE(services->IsAuthorized());
    }
    // With the script used up, the next sign-in succeeds again.
    services->StartAuthorizationUI();
    ASSERT_TRUE(m_recorder.waitForFinished(++finished));
    EXPECT_TRUE(services->IsAuthorized());
}

TEST_F(GameServicesTest, ASecondSignInWhileTheScreenIsOpenIsIgnored) {
    // Keeps the first sign-in open while the second call is made; two complete sign-ins would
    // leave 4 events instead of 2.
    gpg::StandInScript::setSignInDelay(100ms);
    auto services = create();
    services->StartAuthorizationUI();
    services->StartAuthorizationUI();
    ASSERT_TRUE(m_recorder.waitForFinished(1));
    services->waitUntilIdle();
    EXPECT_EQ(m_recorder.events().size(), 2u);
}

TEST_F(GameServicesTest, SignOutIsReportedAsEndingNotAuthorized) {
    auto services = create();
    signIn(*services);
    services->SignOut();
    ASSERT_TRUE(m_recorder.waitForFinished(2));
    const auto events = m_recorder.events();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[2].operation, gpg::AuthOperation::SignOut);
    EXPECT_FALSE(events[2].finished);
    EXPECT_EQ(events[3].operation, gpg::AuthOperation::SignOut);
    EXPECT_EQ(events[3].status, gpg::AuthStatus::ErrorNotAuthorized);
    EXPECT_FALSE(services->IsAuthorized());
}

TEST_F(GameServicesTest, TheBestScorePerLeaderboardIsKeptAcrossServices) {
    {
        auto services = create();
        signIn(*services);
        // The best score comes in the middle, so keeping the first or the last one would not pass.
        for (const uint64_t score : {5u, 9u, 7u}) {
            services->Leaderboards().SubmitScore("BoardA", score);
        }
        services->Leaderboards().SubmitScore("BoardB", 3);
        services->waitUntilIdle();
        EXPECT_EQ(services->Leaderboards().getStoredScore("BoardA"), 9u);
        EXPECT_EQ(services->Leaderboards().getStoredScore("BoardB"), 3u);
    }
    std::ifstream file(folderOf(m_dir) + "gpg-leaderboards.txt");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "BoardA 9\nBoardB 3\n");

    // A second object reads what the first one stored. It does not sign in, so stored scores must
    // be readable while signed out.
    auto again = create();
    EXPECT_EQ(again->Leaderboards().getStoredScore("BoardA"), 9u);
    EXPECT_FALSE(again->Leaderboards().getStoredScore("BoardC").has_value());
}

TEST_F(GameServicesTest, RequestsWhileSignedOutAreDroppedNotQueued) {
    auto services = create();
    std::vector<gpg::UIStatus> screens;
    services->Leaderboards().SubmitScore("BoardA", 12);
    services->Achievements().Unlock("first-jump");
    services->Leaderboards().ShowUI("BoardA", [&](gpg::UIStatus s) { screens.push_back(s); });
    services->Achievements().ShowAllUI([&](gpg::UIStatus s) { screens.push_back(s); });
    services->waitUntilIdle();
    // Signing in after the requests would give a queued one its chance to run; the score and the
    // achievement must still be absent.
    signIn(*services);
    services->waitUntilIdle();

    EXPECT_FALSE(services->Leaderboards().getStoredScore("BoardA").has_value());
    EXPECT_FALSE(services->Achievements().isUnlocked("first-jump"));
    EXPECT_EQ(screens, (std::vector<gpg::UIStatus>{gpg::UIStatus::ErrorNotAuthorized,
                                                   gpg::UIStatus::ErrorNotAuthorized}));
}

TEST_F(GameServicesTest, ScreensCloseWithTheScriptedResultAndAreLogged) {
    testsupport::LogCapture log;
    auto services = create();
    signIn(*services);
    // One result for two screens: the first takes it, and the second finds the queue empty and
    // closes with Valid.
    gpg::StandInScript::queueUIResult(gpg::UIStatus::ErrorCanceled);
    std::vector<gpg::UIStatus> screens;
    services->Leaderboards().ShowAllUI([&](gpg::UIStatus s) { screens.push_back(s); });
    services->Leaderboards().ShowUI("BoardA", [&](gpg::UIStatus s) { screens.push_back(s); });
    services->Achievements().Unlock("first-jump");
    services->waitUntilIdle();

    EXPECT_EQ(screens,
              (std::vector<gpg::UIStatus>{gpg::UIStatus::ErrorCanceled, gpg::UIStatus::Valid}));
    EXPECT_TRUE(services->Achievements().isUnlocked("first-jump"));
    EXPECT_TRUE(hasLine(log, "I/gpg: leaderboards screen closed: ErrorCanceled"));
    EXPECT_TRUE(hasLine(log, "I/gpg: leaderboard BoardA screen opened"));
}

TEST_F(GameServicesTest, DestroyingTheServicesDropsAPendingSignIn) {
    gpg::StandInScript::setSignInDelay(60s);
    auto services = create();
    services->StartAuthorizationUI();
    // Without this wait the services could be gone before the worker reports the start, and there
    // would be no event to count.
    ASSERT_TRUE(m_recorder.waitForStarted());
    services.reset();  // must wake the waiting worker, not sit out the delay
    const auto events = m_recorder.events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_FALSE(events[0].finished);
}
