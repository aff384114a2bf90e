#include "gameplay/User.h"

#include "GameConfig.h"
#include "engine/base/Format.h"
#include "services/FacebookHelper.h"
#include "services/GamePage.h"
#include "services/PlayServicesUtil.h"
#include "settings/DBHelper.h"

#include <algorithm>

User* User::getInstance() {
    static User instance;
    return &instance;
}

User::User() : m_bestScore(DBHelper::getInt("best-score", 0)), m_score(0) {}

User::~User() = default;

int User::getBestScore() {
    return m_bestScore;
}

void User::setBestScore(int value) {
    // Stored before anything else: the store commits at once, so a kill right after a point
    // cannot lose the new best. Raised, never overwritten: another game on the same data
    // folder may have stored a higher best since this one read it, and that one stands.
    m_bestScore = std::max(value, DBHelper::raiseInt("best-score", value));
    // Widened with sign extension, as the leaderboard takes 64-bit scores.
    com::vesk::plugin::PlayServicesUtil::submitHighScore(
        config::kLeaderboardId, static_cast<unsigned long long>(static_cast<long long>(value)));
}

int User::getScore() {
    return m_score;
}

void User::setScore(int value) {
    m_score = value;
    if (getBestScore() < m_score) {
        setBestScore(value);
    }
}

void User::increaseScore() {
    setScore(getScore() + 1);
}

void User::shareFacebook() {
    const std::string message = engine::format("Great!!! I got %d scores, :))", getScore());
    FacebookHelper::getInstance()->shareSimpleTextLink(GamePage::getAddress(), message,
                                                       "Brimble Game", "Jump, Jump and Jumps!!!");
}

void User::activeFacebook() {
    FacebookHelper* facebook = FacebookHelper::getInstance();
    if (facebook->isLoggedIn()) {
        shareFacebook();
    } else {
        facebook->login();
    }
}
