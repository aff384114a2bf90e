#pragma once

#include "sdk/gpg/AndroidPlatformConfiguration.h"
#include "sdk/gpg/GameServices.h"
#include "sdk/gpg/Types.h"

#include <atomic>
#include <functional>
#include <memory>

/// Owns the one Play Games services object and guards each request by the player's
/// sign-in state. Requests made before the services exist do nothing. The auth call-backs
/// run on the SDK's thread; the in-progress flag is atomic for that reason.
class StateManager {
public:
    /// Builds the services the first time; later calls keep the first services and drop
    /// the new call-backs. `onStarted` and `onFinished` may be empty.
    static void initServices(const gpg::AndroidPlatformConfiguration& config,
                             std::function<void(gpg::AuthOperation)> onStarted,
                             std::function<void(gpg::AuthOperation, gpg::AuthStatus)> onFinished);

    /// The services, or null before initServices.
    static gpg::GameServices* getGameServices();

    /// True from the SDK's report that an authorisation started to its report that it ended.
    static bool isAuthInProgress();

    /// Opens the sign-in screen unless a player is signed in.
    static void beginUserInitiatedSignIn();

    /// Signs out a signed-in player.
    static void signOut();

    /// Unlocks `id` for a signed-in player.
    static void unlockAchievement(const char* id);

    /// Submits `score` to `leaderboardId` for a signed-in player.
    static void submitHighScore(const char* leaderboardId, unsigned long long score);

    /// Opens the achievements screen for a signed-in player.
    static void showAchievements();

    /// Opens the screen of every leaderboard for a signed-in player.
    static void showLeaderboards();

    /// Opens the screen of `leaderboardId`; starts a sign-in instead while signed out.
    static void showLeaderboard(const char* leaderboardId);

    /// Destroys the services (their pending results are dropped). Process shutdown and tests.
    static void destroyServices();

    /// Lets the services go without destroying them or waiting for their thread, which may
    /// be blocked in an exiting Java VM; runs by itself at the exit of the process.
    static void abandonServicesAtExit();

private:
    static bool isAuthorized();

    static std::unique_ptr<gpg::GameServices> sGameServices;
    static std::atomic<bool> sIsAuthInProgress;
};
