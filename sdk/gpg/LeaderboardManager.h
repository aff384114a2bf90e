#pragma once

#include "sdk/gpg/ScoreStore.h"
#include "sdk/gpg/Types.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace gpg {

class GameServices;

/// Leaderboards of the signed-in player. A submitted score is kept when it beats the one
/// stored for that leaderboard; requests while signed out are dropped. The screens are
/// drawn by a presenter when one is registered (StandInScreens); their call-backs run when
/// the player closes them.
class LeaderboardManager {
public:
    using ShowUICallback = std::function<void(UIStatus status)>;

    /// Submits `score` to `leaderboardId` (asynchronous; no result).
    void SubmitScore(const std::string& leaderboardId, uint64_t score);

    /// Shows the screen of every leaderboard; `callback` runs on the services' thread.
    void ShowAllUI(ShowUICallback callback);

    /// Shows the screen of `leaderboardId`; `callback` runs on the services' thread.
    void ShowUI(const std::string& leaderboardId, ShowUICallback callback);

    /// Stand-in only: the best score stored for `leaderboardId`, if any.
    std::optional<uint64_t> getStoredScore(const std::string& leaderboardId) const;

    /// Stand-in only: the player's bests of `leaderboardId` with their days, newest first
    /// (ScoreStore::history).
    std::vector<ScoreRecord> getScoreHistory(const std::string& leaderboardId) const;

private:
    friend class GameServices;
    explicit LeaderboardManager(GameServices& services) : m_services(services) {}

    GameServices& m_services;
};

}  // namespace gpg
