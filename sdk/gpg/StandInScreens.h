#pragma once

#include "sdk/gpg/ScoreStore.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace gpg {

/// What one of the SDK's screens shows: the leaderboard of one id, every leaderboard, or
/// the achievements.
struct StandInScreen {
    enum class Kind { Leaderboard, AllLeaderboards, Achievements };

    /// One leaderboard's bests, newest first (ScoreStore::history).
    struct Board {
        std::string id;
        std::vector<ScoreRecord> bests;
    };
    /// One unlocked achievement and when (seconds since the epoch).
    struct Achievement {
        std::string id;
        int64_t unlockedAt = 0;
    };

    Kind kind = Kind::Leaderboard;
    /// Leaderboard: the one asked for (its bests may be empty); AllLeaderboards: each.
    std::vector<Board> boards;
    std::vector<Achievement> achievements;
};

/// Where the stand-in's screens are drawn. The real SDK opens screens of its own over the
/// game; the stand-in has none, so a host that can draw them (the game, on the desktop and
/// in the browser) registers a presenter, and the screen's call-back then fires when the
/// player closes it, as the real SDK's does. Without a presenter a screen closes at once.
/// Thread-safe.
class StandInScreens {
public:
    /// Call once when the screen is closed, from any thread.
    using Closed = std::function<void()>;
    /// Shows `screen`; called on the thread that asked for the screen (the game's main
    /// thread), and must not block.
    using Presenter = std::function<void(const StandInScreen& screen, Closed closed)>;

    /// Registers `presenter`; empty for none.
    static void setPresenter(Presenter presenter);
    /// The presenter, or empty.
    static Presenter getPresenter();
};

}  // namespace gpg
