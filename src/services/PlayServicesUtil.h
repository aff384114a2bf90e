#pragma once

#include <string>

namespace com::vesk::plugin {

/// The game's door to Play Games: sign-in, achievements, the leaderboard and its screens.
/// Every call is fire-and-forget; while nobody is signed in they are dropped (except
/// showLeaderboard, which starts a sign-in). Main thread.
class PlayServicesUtil {
public:
    /// Opens the sign-in screen unless a player is signed in.
    static void sigin();

    /// Signs the player out.
    static void signOut();

    /// Unlocks the achievement `achievementId`.
    static void unlockAchievement(const std::string& achievementId);

    /// Submits `score` to the leaderboard `leaderboardId`; not queued while signed out.
    static void submitHighScore(const std::string& leaderboardId, unsigned long long score);

    /// Opens the screen of every achievement.
    static void showAchievements();

    /// Opens the screen of every leaderboard.
    static void showLeaderboards();

    /// Opens the screen of `leaderboardId`, or the sign-in screen while signed out.
    static void showLeaderboard(const std::string& leaderboardId);

    /// True between the start and the end of a sign-in or sign-out.
    static bool isAuthInProgress();
};

}  // namespace com::vesk::plugin
