#pragma once

#include "sdk/gpg/StandInScreens.h"

#include <cstdint>
#include <string>
#include <vector>

/// What a Play Games screen says, in the game's words: its title, a row for each best
/// score, leaderboard or achievement, and what it says when it has none.
struct PlayGamesPage {
    struct Row {
        std::string title;    ///< "17", a leaderboard's name, an achievement's id
        std::string detail;   ///< the day, or the best and its day
        bool marked = false;  ///< the newest best
    };

    std::string title;
    std::vector<Row> rows;
    std::string emptyText;

    /// The page for `screen`, its days in the player's local time. `gameLeaderboardId` is
    /// the game's own leaderboard, named "Brimble"; others are shown by their ids.
    static PlayGamesPage of(const gpg::StandInScreen& screen, const std::string& gameLeaderboardId);

    /// `seconds` since the epoch as the player's local day ("4 Jan 2027"); 0, which a best
    /// from before the days were kept has, as "an earlier day".
    static std::string dayOf(int64_t seconds);
};
