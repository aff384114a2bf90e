#pragma once

#include "sdk/gpg/AchievementManager.h"
#include "sdk/gpg/AndroidPlatformConfiguration.h"
#include "sdk/gpg/LeaderboardManager.h"
#include "sdk/gpg/ScoreStore.h"
#include "sdk/gpg/StandInScreens.h"
#include "sdk/gpg/Types.h"
#include "sdk/gpg/Worker.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace gpg {

/// The Play Games services of one activity. Like the real SDK, every result (the auth
/// call-backs, the screens' call-backs, score writes) comes from a thread of the services'
/// own, never from the caller's. Sign-in succeeds after a short delay unless the test
/// script (StandInScript) says otherwise; scores are kept per leaderboard in the writable
/// directory; the screens are logged and drawn by the host's presenter (StandInScreens), if
/// any. Destroying the services drops the work still queued.
class GameServices {
public:
    using OnAuthActionStartedCallback = std::function<void(AuthOperation operation)>;
    using OnAuthActionFinishedCallback =
        std::function<void(AuthOperation operation, AuthStatus status)>;

    /// Collects the call-backs, then builds the services.
    class Builder {
    public:
        /// Runs on the services' thread when an authorisation action starts.
        Builder& SetOnAuthActionStarted(OnAuthActionStartedCallback callback);

        /// Runs on the services' thread when an authorisation action ends.
        Builder& SetOnAuthActionFinished(OnAuthActionFinishedCallback callback);

        /// The services for `config`; the caller owns them.
        std::unique_ptr<GameServices> Create(const AndroidPlatformConfiguration& config);

    private:
        OnAuthActionStartedCallback m_onStarted;
        OnAuthActionFinishedCallback m_onFinished;
    };

    ~GameServices();
    GameServices(const GameServices&) = delete;
    GameServices& operator=(const GameServices&) = delete;

    /// True while a player is signed in.
    bool IsAuthorized() const;

    /// Opens the sign-in screen; the result arrives through the auth call-backs. Ignored
    /// while another authorisation action is still running.
    void StartAuthorizationUI();

    /// Signs the player out; reported through the auth call-backs as a sign-out that ends
    /// not authorised.
    void SignOut();

    /// The achievements of the signed-in player.
    AchievementManager& Achievements();

    /// The leaderboards of the signed-in player.
    LeaderboardManager& Leaderboards();

    /// Stand-in only: blocks until every queued and delayed task has run (tests).
    void waitUntilIdle();

    /// For the exit of the process (Worker::abandon): queued results are dropped and the
    /// services' thread is not waited for. The services must not be destroyed after this.
    void abandonAtExit();

private:
    friend class AchievementManager;
    friend class LeaderboardManager;

    GameServices(OnAuthActionStartedCallback onStarted, OnAuthActionFinishedCallback onFinished);

    void finishAuth(AuthOperation operation, AuthStatus status);
    /// Shows `screen` (named `name` in the log) through the presenter, or closes it at once
    /// without one or while signed out; `callback` gets the outcome on the services' thread.
    void showScreen(const std::string& name, const StandInScreen& screen,
                    std::function<void(UIStatus)> callback);
    /// Runs the close of a screen: its outcome logged and told on the services' thread.
    void closeScreen(const std::string& name, bool authorized,
                     std::function<void(UIStatus)> callback);

    /// Lets a screen still open when the services go find them gone.
    struct Gate {
        std::mutex mutex;
        GameServices* services = nullptr;
    };

    OnAuthActionStartedCallback m_onStarted;
    OnAuthActionFinishedCallback m_onFinished;
    std::atomic<bool> m_authorized{false};
    std::atomic<bool> m_authActionRunning{false};
    std::shared_ptr<Gate> m_gate = std::make_shared<Gate>();
    ScoreStore m_scores;
    AchievementManager m_achievements;
    LeaderboardManager m_leaderboards;
    // Last, so it is stopped (and its thread joined) before anything its tasks touch goes.
    Worker m_worker;
};

}  // namespace gpg
