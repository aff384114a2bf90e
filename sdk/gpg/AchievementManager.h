#pragma once

#include "sdk/gpg/Types.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace gpg {

class GameServices;

/// Achievements of the signed-in player. Requests while signed out are dropped (the
/// screen reports ErrorNotAuthorized). The screen is drawn by a presenter when one is
/// registered (StandInScreens).
class AchievementManager {
public:
    using ShowAllUICallback = std::function<void(UIStatus status)>;

    /// Unlocks the achievement `achievementId` (asynchronous; no result).
    void Unlock(const std::string& achievementId);

    /// Shows the achievements screen; `callback` gets its outcome on the services' thread.
    void ShowAllUI(ShowAllUICallback callback);

    /// Stand-in only: true once `achievementId` was unlocked in this process.
    bool isUnlocked(const std::string& achievementId) const;

    /// Stand-in only: every achievement unlocked in this process and when (seconds since
    /// the epoch), in the order they were.
    std::vector<std::pair<std::string, int64_t>> getUnlocked() const;

private:
    friend class GameServices;
    explicit AchievementManager(GameServices& services) : m_services(services) {}

    GameServices& m_services;
    mutable std::mutex m_mutex;
    std::set<std::string> m_unlocked;
    std::vector<std::pair<std::string, int64_t>> m_unlockedInOrder;
};

}  // namespace gpg
