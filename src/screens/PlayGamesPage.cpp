#include "screens/PlayGamesPage.h"

#include <ctime>

namespace {

// Month names in the game's own language, whatever the machine's locale says.
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Reads only the first best of a board, so the caller passes one from a list it has found not
// empty.
std::string bestAndDay(const gpg::ScoreRecord& best) {
    return "best " + std::to_string(best.score) + ", " + PlayGamesPage::dayOf(best.setAt);
}

}  // namespace

std::string PlayGamesPage::dayOf(int64_t seconds) {
    const time_t t = static_cast<time_t>(seconds);
    struct tm local {};
    // A time the C library cannot convert gets the same words as a missing one, so callers always
    // have text to show.
    if (seconds <= 0 || localtime_r(&t, &local) == nullptr) {
        return "an earlier day";
    }
    // tm_mon counts from 0 and tm_year from 1900: month 0 and year 127 give "Jan" and "2027".
    return std::to_string(local.tm_mday) + " " + kMonths[local.tm_mon % 12] + " " +
           std::to_string(local.tm_year + 1900);
}

PlayGamesPage PlayGamesPage::of(const gpg::StandInScreen& screen,
                                const std::string& gameLeaderboardId) {
    PlayGamesPage page;
    switch (screen.kind) {
    case gpg::StandInScreen::Kind::Leaderboard:
        page.title = "Your best scores";
        page.emptyText = "No best score yet:\nplay a game!";
        for (const gpg::StandInScreen::Board& board : screen.boards) {
            // Rows of all boards share one list, so only the very first row of the page is marked,
            // not the first of each board.
            for (const gpg::ScoreRecord& best : board.bests) {
                // Newest first: the first row is the best that stands now.
                const bool newest = page.rows.empty();
                page.rows.push_back({std::to_string(best.score),
                                     (newest ? "newest best, " : "") + dayOf(best.setAt), newest});
            }
        }
        break;
    case gpg::StandInScreen::Kind::AllLeaderboards:
        page.title = "Leaderboards";
        page.emptyText = "No scores yet:\nplay a game!";
        for (const gpg::StandInScreen::Board& board : screen.boards) {
            // Skipping a board without scores keeps bests[0] below valid, and lets the page stay
            // empty when no board has any.
            if (board.bests.empty()) {
                continue;
            }
            page.rows.push_back(
                {board.id == gameLeaderboardId ? "Brimble" : board.id, bestAndDay(board.bests[0])});
        }
        break;
    case gpg::StandInScreen::Kind::Achievements:
        page.title = "Achievements";
        page.emptyText = "No achievements yet";
        for (const gpg::StandInScreen::Achievement& achievement : screen.achievements) {
            page.rows.push_back({achievement.id, "unlocked " + dayOf(achievement.unlockedAt)});
        }
        break;
    }
    return page;
}
