#pragma once

#include <string>

/// File names of the game-over screen's pictures.
class Id {
public:
    /// Fills every name through define().
    Id();
    ~Id();

    /// Assigns the eleven picture names.
    void define();

    std::string imgOverBg;
    std::string imgShare;
    std::string imgHome;
    std::string imgLeaderboard;
    std::string imgEggDefault;
    std::string imgEggBronze;
    std::string imgEggGold;
    std::string imgEggSilver;
    std::string imgOverBox;
    std::string imgOverText;
    std::string imgReplay;
};
