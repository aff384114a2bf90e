/*
 * Drives gpg::GameServices through sign-in, scores, achievements and screens, with the results set
 * beforehand in StandInScript. The services report sign-ins from a thread of their own, so
 * AuthRecorder collects the events under a lock and lets a test wait for them. Scores, unlocks and
 * screen results are read after waitUntilIdle for the same reason. Most tests sign in first,
 * because requests made while signed out are dropped. The later tests add a presenter, which keeps
 * a screen open until the test closes it.
 */
#include "sdk/gpg/GameServices.h"

#include "engine/io/FileUtils.h"
#include "sdk/gpg/StandInScreens.h"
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
        // A started event has no status yet and carries Valid as a filler, so read this only when
        // finished is true.
        gpg::AuthStatus status;
        std::thread::id thread;
    };

    // The call-backs hold a pointer to this recorder, so it must outlive the services built from
    // here. In the fixture it does: the recorder is a member, while the services are local to a
    // test body.
    gpg::GameServices::Builder builder() {
        gpg::GameServices::Builder b;
        b.SetOnAuthActionStarted([this](gpg::AuthOperation op) {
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
        // The condition is checked with the lock held, so an event that came before the wait is
        // not missed. False means that ten seconds passed without enough events.
        return m_changed.wait_for(lock, 10s, [&] { return finishedCount() >= count; });
    }

    bool waitForStarted() {
        std::unique_lock<std::mutex> lock(m_mutex);
        // A start without its finish makes the list longer than the finished count. It stays true
        // once the finish has come: two events, one of them finished, give 2 > 1.
        return m_changed.wait_for(lock, 10s, [&] { return m_events.size() > finishedCount(); });
    }

    // Hands out a copy, so a test can look through it while the services' thread goes on adding
    // events.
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
        // Notified after the lock is released, so a woken waiter can take it at once.
        m_changed.notify_all();
    }
    // Call it with m_mutex held. It takes no lock itself because the waits call it while they hold
    // one, and a std::mutex cannot be locked twice by one thread.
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
        // Set before any services are created, since their leaderboard file lives in this folder.
        engine::FileUtils::getInstance()->setWritablePath(folderOf(m_dir));
        gpg::StandInScript::reset();
        gpg::StandInScript::setSignInDelay(10ms);
    }
    // Keeps an unused scripted result or a long delay from reaching the next test.
    void TearDown() override { gpg::StandInScript::reset(); }

    std::unique_ptr<gpg::GameServices> create() {
        return m_recorder.builder().Create(gpg::AndroidPlatformConfiguration());
    }

    // Needs any earlier sign-in or sign-out to have finished. A failed assertion leaves only this
    // helper, not the test that called it.
    void signIn(gpg::GameServices& services) {
        const size_t before = m_recorder.events().size();
        services.StartAuthorizationUI();
        // Each action leaves two events, so before / 2 is the number finished so far and one more
        // is awaited: with no events it waits for 1, with four for 3.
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
    // Both reports come from the same thread, which is not the test's.
    EXPECT_EQ(events[0].thread, events[1].thread);
    EXPECT_TRUE(services->IsAuthorized());
}

TEST_F(GameServicesTest, ScriptedFailuresLeaveThePlayerSignedOut) {
    const gpg::AuthStatus failures[] = {
        gpg::AuthStatus::ErrorInternal, gpg::AuthStatus::ErrorNotAuthorized,
        gpg::AuthStatus::ErrorCanceled, gpg::AuthStatus::ErrorTimeout};
    auto services = create();
    size_t finished = 0;
    for (const auto status : failures) {
        gpg::StandInScript::queueSignInResult(status);
        services->StartAuthorizationUI();
        // The recorder keeps the events of earlier rounds, so the awaited count grows by one each
        // time. The last event is then the finish of this round.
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
    // Long enough for the second call to come while the first sign-in is still open.
    gpg::StandInScript::setSignInDelay(100ms);
    auto services = create();
    services->StartAuthorizationUI();
    services->StartAuthorizationUI();
    ASSERT_TRUE(m_recorder.waitForFinished(1));
    services->waitUntilIdle();
    // One start and one finish; a second sign-in would have made it four.
    EXPECT_EQ(m_recorder.events().size(), 2u);
}

TEST_F(GameServicesTest, SignOutIsReportedAsEndingNotAuthorized) {
    auto services = create();
    signIn(*services);
    services->SignOut();
    // The first finish belongs to the sign-in, so the sign-out's is the second. Events 0 and 1 are
    // the sign-in's, 2 and 3 the sign-out's.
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
        // The inner block ends these services before the file is read and a second instance is
        // created, so what is found later comes from the disk and not from memory.
        auto services = create();
        signIn(*services);
        // 9 replaces 5, and 7 is lower and must leave it in place.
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
    // The best of each leaderboard first, a line each as the file always had them, then the
    // day each best was set (the UTC time of its last rise).
    const std::string bests = "BoardA 9\nBoardB 3\n";
    ASSERT_EQ(text.rfind(bests, 0), 0u) << text;
    const std::string days = text.substr(bests.size());
    // Only a pattern for the shape of a time: its digits stand for any digit, its other characters
    // for themselves.
    const std::string stamp = "2027-01-04T17:44:22Z";
    // A day line is "BoardA 9 " with 9 characters, a time with 20 and a line break, 30 in all, so
    // two boards take 60.
    ASSERT_EQ(days.size(), 2 * (9 + stamp.size() + 1)) << text;
    EXPECT_EQ(days.substr(0, 9), "BoardA 9 ");
    EXPECT_EQ(days.substr(9 + stamp.size() + 1, 9), "BoardB 3 ");
    // Where the two times begin: 9 in the first line, and 30 + 9 = 39 in the second.
    for (const size_t at : {size_t{9}, 9 + stamp.size() + 1 + 9}) {
        const std::string time = days.substr(at, stamp.size());
        for (size_t i = 0; i < stamp.size(); ++i) {
            const bool digit = stamp[i] >= '0' && stamp[i] <= '9';
            EXPECT_TRUE(digit ? (time[i] >= '0' && time[i] <= '9') : time[i] == stamp[i])
                << time << " is a UTC time like " << stamp;
        }
    }

    // Nobody signs in here: stored scores can be read while signed out.
    auto again = create();
    EXPECT_EQ(again->Leaderboards().getStoredScore("BoardA"), 9u);
    ASSERT_EQ(again->Leaderboards().getScoreHistory("BoardA").size(), 1u) << "one day, one best";
    EXPECT_EQ(again->Leaderboards().getScoreHistory("BoardA")[0].score, 9u);
    // A board without a score gives an empty value, which is different from a score of 0.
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
    // Signing in now would let through anything that had been queued, so the checks below can tell
    // dropped from delayed.
    signIn(*services);
    services->waitUntilIdle();

    EXPECT_FALSE(services->Leaderboards().getStoredScore("BoardA").has_value());
    EXPECT_FALSE(services->Achievements().isUnlocked("first-jump"));
    // The requests are dropped but their call-backs are not: each still hears that the player is
    // not authorized.
    EXPECT_EQ(screens, (std::vector<gpg::UIStatus>{gpg::UIStatus::ErrorNotAuthorized,
                                                   gpg::UIStatus::ErrorNotAuthorized}));
}

TEST_F(GameServicesTest, ScreensCloseWithTheScriptedResultAndAreLogged) {
    testsupport::LogCapture log;
    auto services = create();
    signIn(*services);
    // One result for two screens: the first takes it, and the second falls back to Valid.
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
    // Far longer than any wait in this test, so the sign-in cannot finish by itself.
    gpg::StandInScript::setSignInDelay(60s);
    auto services = create();
    services->StartAuthorizationUI();
    // Makes sure the sign-in has begun; otherwise the services could go before there is anything
    // pending to drop.
    ASSERT_TRUE(m_recorder.waitForStarted());
    services.reset();  // must wake the waiting worker, not sit out the delay
    const auto events = m_recorder.events();
    // The start alone: a dropped sign-in reports no finish.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_FALSE(events[0].finished);
}

namespace {

// A host that draws the stand-in's screens: it keeps what it was asked to show and the
// close it was handed, so the test closes the screen as a player would.
class RecordingPresenter {
public:
    // The registered function points to this object, so it is removed in the destructor and
    // copying is forbidden. Declare the presenter before the services, so that it is still there
    // when they are destroyed.
    RecordingPresenter() {
        gpg::StandInScreens::setPresenter(
            [this](const gpg::StandInScreen& screen, gpg::StandInScreens::Closed closed) {
                shown.push_back(screen);
                closes.push_back(std::move(closed));
                threads.push_back(std::this_thread::get_id());
            });
    }
    ~RecordingPresenter() { gpg::StandInScreens::setPresenter(nullptr); }
    RecordingPresenter(const RecordingPresenter&) = delete;
    RecordingPresenter& operator=(const RecordingPresenter&) = delete;

    // The three lists grow together, so one index means the same screen in each. They have no lock
    // because the presenter is called on the thread that asks for the screen.
    std::vector<gpg::StandInScreen> shown;
    std::vector<gpg::StandInScreens::Closed> closes;
    std::vector<std::thread::id> threads;
};

// The statuses a screen's call-back got, and on which thread.
struct Outcomes {
    // Guards the lists while the services' thread adds to them. Tests read them without it, but
    // only once the services are idle or gone.
    std::mutex mutex;
    std::vector<gpg::UIStatus> statuses;
    std::vector<std::thread::id> threads;
    // The call-back refers to this object, which must outlive every screen it was given to.
    // Several screens may share one, and their statuses then stand in the order they arrived.
    auto callback() {
        return [this](gpg::UIStatus status) {
            std::lock_guard<std::mutex> lock(mutex);
            statuses.push_back(status);
            threads.push_back(std::this_thread::get_id());
        };
    }
};

}  // namespace

TEST_F(GameServicesTest, APresenterShowsTheScreenAndItsCallBackFiresWhenThePlayerClosesIt) {
    RecordingPresenter presenter;
    testsupport::LogCapture log;
    auto services = create();
    signIn(*services);
    services->Leaderboards().SubmitScore("BoardA", 12);
    services->waitUntilIdle();
    Outcomes outcomes;
    services->Leaderboards().ShowUI("BoardA", outcomes.callback());
    // No wait is needed: the presenter has been called by the time ShowUI returns.
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.threads[0], std::this_thread::get_id()) << "shown on the caller's thread";
    // Refers into the presenter's list, so it holds only until another screen is shown.
    const gpg::StandInScreen& screen = presenter.shown[0];
    EXPECT_EQ(screen.kind, gpg::StandInScreen::Kind::Leaderboard);
    ASSERT_EQ(screen.boards.size(), 1u);
    EXPECT_EQ(screen.boards[0].id, "BoardA");
    ASSERT_EQ(screen.boards[0].bests.size(), 1u);
    EXPECT_EQ(screen.boards[0].bests[0].score, 12u);
    EXPECT_GT(screen.boards[0].bests[0].setAt, 0);

    // A screen waiting for the player does not count as work, or this call would never return.
    services->waitUntilIdle();
    EXPECT_TRUE(outcomes.statuses.empty()) << "open until the player closes it";
    EXPECT_FALSE(hasLine(log, "I/gpg: leaderboard BoardA screen closed: Valid"));
    presenter.closes[0]();
    presenter.closes[0]();  // a second close changes nothing
    services->waitUntilIdle();
    // Two closes, one status.
    EXPECT_EQ(outcomes.statuses, std::vector<gpg::UIStatus>{gpg::UIStatus::Valid});
    EXPECT_NE(outcomes.threads[0], std::this_thread::get_id()) << "on the services' thread";
    EXPECT_TRUE(hasLine(log, "I/gpg: leaderboard BoardA screen opened"));
    EXPECT_TRUE(hasLine(log, "I/gpg: leaderboard BoardA screen closed: Valid"));
}

TEST_F(GameServicesTest, EveryLeaderboardAndTheAchievementsAreShownTheSameWay) {
    RecordingPresenter presenter;
    auto services = create();
    signIn(*services);
    services->Leaderboards().SubmitScore("BoardA", 5);
    services->Leaderboards().SubmitScore("BoardB", 7);
    services->Achievements().Unlock("first-jump");
    // Unlocking again must not add a second entry, which the size check below shows.
    services->Achievements().Unlock("first-jump");
    services->waitUntilIdle();
    Outcomes outcomes;
    services->Leaderboards().ShowAllUI(outcomes.callback());
    services->Achievements().ShowAllUI(outcomes.callback());
    // No score was ever submitted to BoardC: asked for by name it is still shown, with an empty
    // list, while the screen of all boards leaves it out.
    services->Leaderboards().ShowUI("BoardC", outcomes.callback());
    ASSERT_EQ(presenter.shown.size(), 3u);
    EXPECT_EQ(presenter.shown[0].kind, gpg::StandInScreen::Kind::AllLeaderboards);
    ASSERT_EQ(presenter.shown[0].boards.size(), 2u);
    EXPECT_EQ(presenter.shown[0].boards[1].id, "BoardB");
    EXPECT_EQ(presenter.shown[0].boards[1].bests[0].score, 7u);
    EXPECT_EQ(presenter.shown[1].kind, gpg::StandInScreen::Kind::Achievements);
    ASSERT_EQ(presenter.shown[1].achievements.size(), 1u) << "unlocked once";
    EXPECT_EQ(presenter.shown[1].achievements[0].id, "first-jump");
    EXPECT_GT(presenter.shown[1].achievements[0].unlockedAt, 0);
    ASSERT_EQ(presenter.shown[2].boards.size(), 1u);
    EXPECT_TRUE(presenter.shown[2].boards[0].bests.empty()) << "a board without scores";

    // Queued after the screens were shown, so the result is taken when a screen closes. The first
    // one closed gets it and the other two get Valid.
    gpg::StandInScript::queueUIResult(gpg::UIStatus::ErrorCanceled);
    for (const auto& close : presenter.closes) {
        close();
    }
    services->waitUntilIdle();
    EXPECT_EQ(outcomes.statuses,
              (std::vector<gpg::UIStatus>{gpg::UIStatus::ErrorCanceled, gpg::UIStatus::Valid,
                                          gpg::UIStatus::Valid}));
}

TEST_F(GameServicesTest, SignedOutNoScreenIsShownAndAScreenClosedAfterTheServicesWentIsDropped) {
    RecordingPresenter presenter;
    auto services = create();
    Outcomes outcomes;
    services->Leaderboards().ShowUI("BoardA", outcomes.callback());
    services->waitUntilIdle();
    EXPECT_TRUE(presenter.shown.empty());
    EXPECT_EQ(outcomes.statuses, std::vector<gpg::UIStatus>{gpg::UIStatus::ErrorNotAuthorized});

    signIn(*services);
    services->Leaderboards().ShowUI("BoardA", outcomes.callback());
    ASSERT_EQ(presenter.closes.size(), 1u);
    // The services go while the screen is open; the presenter still holds its close.
    services.reset();
    presenter.closes[0]();  // the game closes its screen as the process ends: nothing breaks
    // Still just the refusal from before the sign-in: the late close adds no status.
    EXPECT_EQ(outcomes.statuses.size(), 1u);
}
