#pragma once

#include "sdk/gpg/Types.h"

#include <functional>
#include <mutex>
#include <set>
#include <string>

namespace gpg {

class GameServices;

/// Achievements of the signed-in player. Requests while signed out are dropped (the
/// screen reports ErrorNotAuthorized).
class AchievementManager {
public:
    using ShowAllUICallback = std::function<void(UIStatus status)>;

    /// Unlocks the achievement `achievementId` (asynchronous; no result).
    void Unlock(const std::string& achievementId);

    /// Shows the achievements screen; `callback` gets its outcome on the services' thread.
    void ShowAllUI(ShowAllUICallback callback);

    /// Stand-in only: true once `achievementId` was unlocked in this process.
    bool isUnlocked(const std::string& achievementId) const;

private:
    friend class GameServices;
    explicit AchievementManager(GameServices& services) : m_services(services) {}

    GameServices& m_services;
    mutable std::mutex m_mutex;
    std::set<std::string> m_unlocked;
};

}  // namespace gpg
