/*
 * Static forwarders from the game's string types to StateManager, which holds the services and
 * makes the sign-in checks; no state is kept here.
 */
#include "services/PlayServicesUtil.h"

#include "services/StateManager.h"

namespace com::vesk::plugin {

void PlayServicesUtil::sigin() {
    StateManager::beginUserInitiatedSignIn();
}

void PlayServicesUtil::signOut() {
    StateManager::signOut();
}

// c_str() is never null, so an empty id still passes StateManager's null check. The pointer is
// valid only while the caller's string lives unchanged.
void PlayServicesUtil::unlockAchievement(const std::string& achievementId) {
    StateManager::unlockAchievement(achievementId.c_str());
}

void PlayServicesUtil::submitHighScore(const std::string& leaderboardId, unsigned long long score) {
    StateManager::submitHighScore(leaderboardId.c_str(), score);
}

void PlayServicesUtil::showAchievements() {
    StateManager::showAchievements();
}

void PlayServicesUtil::showLeaderboards() {
    StateManager::showLeaderboards();
}

void PlayServicesUtil::showLeaderboard(const std::string& leaderboardId) {
    StateManager::showLeaderboard(leaderboardId.c_str());
}

bool PlayServicesUtil::isAuthInProgress() {
    return StateManager::isAuthInProgress();
}

}  // namespace com::vesk::plugin
