#include "services/StateManager.h"

#include "sdk/android/AndroidLog.h"

#include <cstdlib>

#define LOGI(...) android::logPrint(android::LogPriority::Info, "Glimmerfen", __VA_ARGS__)

std::unique_ptr<gpg::GameServices> StateManager::sGameServices;
std::atomic<bool> StateManager::sIsAuthInProgress{false};

namespace {

// Runs at the exit of the process, before the services' static owner is destroyed. A Java
// VM calls exit() from its own thread once it has stopped every Java thread, the services'
// thread included if it was delivering a result; destroying the services would join that
// thread and wait for ever. So at exit they are let go instead: never destroyed, their
// thread never waited for.
void letTheServicesGoAtExit() {
    StateManager::abandonServicesAtExit();
}

}  // namespace

void StateManager::abandonServicesAtExit() {
    // Kept where a leak check still finds them: they live on, on purpose, to the end.
    static gpg::GameServices* abandoned = nullptr;
    if (sGameServices) {
        sGameServices->abandonAtExit();
        abandoned = sGameServices.release();
    }
    static_cast<void>(abandoned);
}

void StateManager::initServices(
    const gpg::AndroidPlatformConfiguration& config,
    std::function<void(gpg::AuthOperation)> onStarted,
    std::function<void(gpg::AuthOperation, gpg::AuthStatus)> onFinished) {
    LOGI("Initializing Services");
    if (!sGameServices) {
        LOGI("Uninitialized services, so creating");
        sGameServices =
            gpg::GameServices::Builder()
                .SetOnAuthActionStarted([onStarted](gpg::AuthOperation operation) {
                    sIsAuthInProgress.store(true);
                    if (onStarted) {
                        onStarted(operation);
                    }
                })
                .SetOnAuthActionFinished(
                    [onFinished](gpg::AuthOperation operation, gpg::AuthStatus status) {
                        LOGI("Sign in finished with a result of %d", static_cast<int>(status));
                        sIsAuthInProgress.store(false);
                        if (onFinished) {
                            onFinished(operation, status);
                        }
                    })
                .Create(config);
        // Registered after the services' owner was made, so it runs before that is destroyed.
        static const bool registered = std::atexit(&letTheServicesGoAtExit) == 0;
        static_cast<void>(registered);
    }
    LOGI("Created");
}

gpg::GameServices* StateManager::getGameServices() {
    return sGameServices.get();
}

bool StateManager::isAuthInProgress() {
    return sIsAuthInProgress.load();
}

bool StateManager::isAuthorized() {
    return sGameServices && sGameServices->IsAuthorized();
}

void StateManager::beginUserInitiatedSignIn() {
    // Before the activity exists there is nothing to sign in with.
    if (!sGameServices || sGameServices->IsAuthorized()) {
        return;
    }
    LOGI("StartAuthorizationUI");
    sGameServices->StartAuthorizationUI();
}

void StateManager::signOut() {
    if (!isAuthorized()) {
        return;
    }
    LOGI("SignOut");
    sGameServices->SignOut();
}

void StateManager::unlockAchievement(const char* id) {
    if (!isAuthorized() || id == nullptr) {
        return;
    }
    LOGI("Achievement unlocked");
    sGameServices->Achievements().Unlock(id);
}

void StateManager::submitHighScore(const char* leaderboardId, unsigned long long score) {
    if (!isAuthorized() || leaderboardId == nullptr) {
        return;
    }
    LOGI("High score submitted");
    sGameServices->Leaderboards().SubmitScore(leaderboardId, score);
}

void StateManager::showAchievements() {
    if (!isAuthorized()) {
        return;
    }
    LOGI("Show achievements");
    sGameServices->Achievements().ShowAllUI([](gpg::UIStatus status) {
        LOGI("Achievements Result: %s", gpg::IsSuccess(status) ? "success." : "failure.");
    });
}

void StateManager::showLeaderboards() {
    if (!isAuthorized()) {
        return;
    }
    LOGI("Show leaderboards");
    sGameServices->Leaderboards().ShowAllUI([](gpg::UIStatus status) {
        LOGI("Leaderboards Result: %s", gpg::IsSuccess(status) ? "success." : "failure.");
    });
}

void StateManager::showLeaderboard(const char* leaderboardId) {
    if (!isAuthorized()) {
        beginUserInitiatedSignIn();
        return;
    }
    if (leaderboardId == nullptr) {
        return;
    }
    LOGI("Show leaderboard: %s", leaderboardId);
    sGameServices->Leaderboards().ShowUI(leaderboardId, [](gpg::UIStatus status) {
        LOGI("Leaderboard Result: %s", gpg::IsSuccess(status) ? "success." : "failure.");
    });
}

void StateManager::destroyServices() {
    sGameServices.reset();
    sIsAuthInProgress.store(false);
}
