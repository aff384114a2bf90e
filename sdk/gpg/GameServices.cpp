/*
 * Runs sign-in, achievements, leaderboards and their screens on top of one worker queue. Public
 * calls check or snapshot state on the caller's thread, then post a task that changes state and
 * runs the game's call-back on the worker. Builder::Create opens the score store before handing
 * the services out, so stored scores are readable at once. Both managers reach the queue, the
 * sign-in flag and the scores through their reference to GameServices. A screen the presenter
 * still holds is tied to the services only through the shared gate, which the destructor empties.
 */
#include "sdk/gpg/GameServices.h"

#include "engine/io/FileUtils.h"
#include "sdk/android/AndroidLog.h"
#include "sdk/gpg/StandInScript.h"

#include <ctime>
#include <memory>
#include <mutex>

namespace gpg {
namespace {

// `format` needs exactly one %s, since `text` is its only argument; fixed messages therefore pass
// "%s" as the format.
void sdkLog(const char* format, const char* text) {
    android::logPrint(android::LogPriority::Info, "gpg", format, text);
}

}  // namespace

GameServices::Builder& GameServices::Builder::SetOnAuthActionStarted(
    OnAuthActionStartedCallback callback) {
    m_onStarted = std::move(callback);
    return *this;
}

GameServices::Builder& GameServices::Builder::SetOnAuthActionFinished(
    OnAuthActionFinishedCallback callback) {
    m_onFinished = std::move(callback);
    return *this;
}

std::unique_ptr<GameServices> GameServices::Builder::Create(
    const AndroidPlatformConfiguration& config) {
    // The constructor is private, so std::make_unique could not call it; the nested Builder can.
    // The call-backs are copied, which leaves the builder usable for another Create.
    std::unique_ptr<GameServices> services(new GameServices(m_onStarted, m_onFinished));
    services->m_scores.open(engine::FileUtils::getInstance()->getWritablePath());
    sdkLog("services created%s", config.Valid() ? "" : " (no activity: desktop)");
    return services;
}

GameServices::GameServices(OnAuthActionStartedCallback onStarted,
                           OnAuthActionFinishedCallback onFinished)
    : m_onStarted(std::move(onStarted)),
      m_onFinished(std::move(onFinished)),
      m_achievements(*this),
      m_leaderboards(*this) {
    m_gate->services = this;
}

// The worker, declared last, is destroyed first: its thread is joined before the
// call-backs and the managers its tasks use go away.
GameServices::~GameServices() {
    {
        // A screen closed from now on finds no services to tell.
        std::lock_guard<std::mutex> lock(m_gate->mutex);
        m_gate->services = nullptr;
    }
    // Scores that found the file locked by another game get one last, bounded chance.
    m_scores.flush();
}

bool GameServices::IsAuthorized() const {
    return m_authorized.load();
}

void GameServices::StartAuthorizationUI() {
    // exchange() tests and sets in one step, so of two threads calling together only one opens the
    // screen. finishAuth clears the flag.
    if (m_authActionRunning.exchange(true)) {
        sdkLog("%s", "sign-in screen already open; request ignored");
        return;
    }
    sdkLog("%s", "sign-in screen opened");
    m_worker.post([this] {
        if (m_onStarted) {
            m_onStarted(AuthOperation::SignIn);
        }
    });
    // A separate delayed task, so the started call-back is queued without the delay and comes
    // first.
    m_worker.post(
        [this] {
            const AuthStatus status = StandInScript::takeSignInResult();
            sdkLog("sign-in screen closed: %s", toString(status));
            // Set before finishAuth, so a finished call-back that asks IsAuthorized() already sees
            // true. A failed sign-in leaves the flag as it was.
            if (IsSuccess(status)) {
                m_authorized.store(true);
            }
            finishAuth(AuthOperation::SignIn, status);
        },
        StandInScript::getSignInDelay());
}

void GameServices::SignOut() {
    m_worker.post([this] {
        m_authActionRunning.store(true);
        if (m_onStarted) {
            m_onStarted(AuthOperation::SignOut);
        }
        // Cleared between the two call-backs: the started one runs before the flag drops, the
        // finished one after. As this happens in the task, IsAuthorized() may still be true just
        // after SignOut() returns.
        m_authorized.store(false);
        sdkLog("%s", "signed out");
        finishAuth(AuthOperation::SignOut, AuthStatus::ErrorNotAuthorized);
    });
}

void GameServices::finishAuth(AuthOperation operation, AuthStatus status) {
    // Cleared before the call-back, so a handler can call StartAuthorizationUI() again, say to
    // retry a failed sign-in, without being ignored.
    m_authActionRunning.store(false);
    if (m_onFinished) {
        m_onFinished(operation, status);
    }
}

AchievementManager& GameServices::Achievements() {
    return m_achievements;
}

LeaderboardManager& GameServices::Leaderboards() {
    return m_leaderboards;
}

void GameServices::waitUntilIdle() {
    m_worker.waitUntilIdle();
}

void GameServices::abandonAtExit() {
    m_worker.abandon();
}

void GameServices::showScreen(const std::string& name, const StandInScreen& screen,
                              std::function<void(UIStatus)> callback) {
    sdkLog("%s screen opened", name.c_str());
    const bool authorized = IsAuthorized();
    const StandInScreens::Presenter presenter = StandInScreens::getPresenter();
    if (!authorized || !presenter) {
        // Even with nothing to show, the outcome goes through the worker, so the call-back does
        // not run inside ShowUI or ShowAllUI.
        closeScreen(name, authorized, std::move(callback));
        return;
    }
    // Told once, when the player closes it; the services may be gone by then.
    auto once = std::make_shared<std::once_flag>();
    // Weak, so an open screen does not keep the gate alive. A failed lock() means the services are
    // destroyed; a null `services` means their destructor has begun.
    std::weak_ptr<Gate> gate = m_gate;
    presenter(screen, [gate, once, name, callback = std::move(callback)]() {
        // The flag is shared because a std::function must be copyable and a once_flag is not; all
        // copies of the closure thus count as one close.
        std::call_once(*once, [&] {
            const std::shared_ptr<Gate> open = gate.lock();
            if (!open) {
                return;
            }
            // Held across closeScreen, so the destructor cannot pass its own lock on the gate, and
            // go on to destroy the worker, while the close is being posted.
            std::lock_guard<std::mutex> lock(open->mutex);
            if (open->services != nullptr) {
                // Passes true because this path is reached only if the player was signed in at
                // opening; a sign-out while the screen is open does not change the outcome.
                open->services->closeScreen(name, true, callback);
            }
        });
    });
}

void GameServices::closeScreen(const std::string& name, bool authorized,
                               std::function<void(UIStatus)> callback) {
    m_worker.post([callback = std::move(callback), authorized, name] {
        const UIStatus status =
            authorized ? StandInScript::takeUIResult() : UIStatus::ErrorNotAuthorized;
        android::logPrint(android::LogPriority::Info, "gpg", "%s screen closed: %s", name.c_str(),
                          toString(status));
        if (callback) {
            callback(status);
        }
    });
}

void AchievementManager::Unlock(const std::string& achievementId) {
    if (!m_services.IsAuthorized()) {
        sdkLog("achievement %s not unlocked: nobody is signed in", achievementId.c_str());
        return;
    }
    // Sign-in was checked when the request was made, so a sign-out queued later does not cancel
    // it. The id is captured by value because the caller's string may be gone when the task runs.
    m_services.m_worker.post([this, achievementId] {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Only the first unlock is recorded: "a" unlocked at 100 and again at 200 leaves the
            // single entry {a, 100}, though both are logged.
            if (m_unlocked.insert(achievementId).second) {
                m_unlockedInOrder.emplace_back(achievementId,
                                               static_cast<int64_t>(std::time(nullptr)));
            }
        }
        sdkLog("achievement %s unlocked", achievementId.c_str());
    });
}

void AchievementManager::ShowAllUI(ShowAllUICallback callback) {
    StandInScreen screen;
    screen.kind = StandInScreen::Kind::Achievements;
    // getUnlocked() returns a copy, so the lock is not held while the screen is shown. An unlock
    // still queued is missing from it.
    for (const auto& [id, when] : getUnlocked()) {
        screen.achievements.push_back({id, when});
    }
    m_services.showScreen("achievements", screen, std::move(callback));
}

bool AchievementManager::isUnlocked(const std::string& achievementId) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_unlocked.count(achievementId) != 0;
}

std::vector<std::pair<std::string, int64_t>> AchievementManager::getUnlocked() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_unlockedInOrder;
}

void LeaderboardManager::SubmitScore(const std::string& leaderboardId, uint64_t score) {
    if (!m_services.IsAuthorized()) {
        android::logPrint(android::LogPriority::Info, "gpg",
                          "score %llu for %s dropped: nobody is signed in",
                          static_cast<unsigned long long>(score), leaderboardId.c_str());
        return;
    }
    m_services.m_worker.post([this, leaderboardId, score] {
        // True does not mean a new best: with 500 stored and nothing unsaved, submitting 300 to a
        // usable file changes nothing and is still logged as submitted.
        if (m_services.m_scores.submit(leaderboardId, score)) {
            android::logPrint(android::LogPriority::Info, "gpg", "score %llu submitted to %s",
                              static_cast<unsigned long long>(score), leaderboardId.c_str());
        }
    });
}

void LeaderboardManager::ShowAllUI(ShowUICallback callback) {
    StandInScreen screen;
    screen.kind = StandInScreen::Kind::AllLeaderboards;
    // The ids and each history are read under separate locks, so a score submitted meanwhile may
    // appear in a later board.
    for (const std::string& id : m_services.m_scores.leaderboards()) {
        screen.boards.push_back({id, m_services.m_scores.history(id)});
    }
    m_services.showScreen("leaderboards", screen, std::move(callback));
}

void LeaderboardManager::ShowUI(const std::string& leaderboardId, ShowUICallback callback) {
    StandInScreen screen;
    screen.kind = StandInScreen::Kind::Leaderboard;
    // A leaderboard without scores still gets its board, with an empty history.
    screen.boards.push_back({leaderboardId, m_services.m_scores.history(leaderboardId)});
    m_services.showScreen(leaderboardId.empty() ? "leaderboards" : "leaderboard " + leaderboardId,
                          screen, std::move(callback));
}

// Needs no sign-in: signing out leaves the stored scores in place.
std::optional<uint64_t> LeaderboardManager::getStoredScore(const std::string& leaderboardId) const {
    return m_services.m_scores.best(leaderboardId);
}

std::vector<ScoreRecord> LeaderboardManager::getScoreHistory(
    const std::string& leaderboardId) const {
    return m_services.m_scores.history(leaderboardId);
}

}  // namespace gpg
