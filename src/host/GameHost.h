#pragma once

#include "engine/base/Size.h"
#include "engine/director/HostKeys.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Application;
}

class AutoPlayer;

/// What a host program (the desktop's brimble, the browser's page) asks of the game, and all
/// it asks: a host includes this header and the engine's, and none other of the game's.
/// Main thread only. Nothing here blocks on the host's loop or keeps one: the host makes
/// every call around the frames it runs, however it runs them (a loop of its own, or the
/// browser's animation frames), and nothing here touches a signal, a process, standard
/// input or a file outside the data folder.
///
/// In order: make a GameHost once the engine's files are set (resource root, writable
/// path), put withGameKeys() into the view's settings, start() the application and run it,
/// call beforeFrame() before every frame, describe() after the last, then stop().
class GameHost {
public:
    /// What the host was asked for (its options).
    struct Settings {
        /// Fixed steps, as fast as the machine goes: the Play Games sign-in answers at once
        /// and the second frame waits for it, so that a run repeats exactly.
        bool headless = false;
        /// A bot plays: presses play, jumps when the nest will be under the egg, replays,
        /// with the keys a player presses (so a recording holds its game).
        bool autoplay = false;
        /// The seed of the game's random numbers, so a run repeats exactly; empty: the
        /// system's own.
        std::optional<uint64_t> seed;
        /// Development: the ads plug-in draws its placeholder where a phone shows its banner.
        bool adPlaceholder = false;
        /// Where the share button saves a score card: the folder this returns, asked at each
        /// save; empty (or an empty answer): the data folder.
        std::function<std::string()> picturesFolder;
        /// Once a score card is saved there: gives it to the player another way (the page
        /// offers it as a download) and returns the notice's line. Unset: the notice says
        /// where the card was saved.
        std::function<std::string(const std::string& path)> handScoreCardOver;
    };

    /// The game as a summary tells it.
    struct State {
        /// "home", "game" (a cross-fade counts as the screen it leads to), or empty for neither.
        std::string scene;
        /// "Init", "Playing" or "Over"; "Init" without a game on the screen.
        std::string phase = "Init";
        int score = 0;
        int best = 0;
        /// Whether the best is in the data folder: false when a full disk or another game's
        /// lock kept it out to the end.
        bool bestSaved = false;
        /// The egg's state ("Ready", "Jumping", "Landed", "Missed", ...); empty without a game.
        std::string egg;
    };

    /// What a game depends on besides its seed, frame and input, kept with a recording and
    /// put back for its replay; each part empty when unknown.
    struct Start {
        /// The local hour, 0 to 23: the sky follows it.
        std::optional<int> hour;
        /// The best score stored when the game started.
        std::optional<int> best;
        /// The music and sound switches stored then.
        std::optional<bool> music;
        std::optional<bool> sound;
    };

    /// Seeds the random numbers and sets the ads and the score cards up.
    explicit GameHost(const Settings& settings);
    /// stop(), if the host has not.
    ~GameHost();

    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    /// The game's application, made on the first call, with the Play Games services started
    /// as an Android activity's creation starts them. The host gives it its run settings and
    /// runs it (Application::run()).
    engine::Application* start();

    /// Before frame `frame` (0 first), every frame, running or stopped: the pause sign once
    /// the first frame is up, the bot's move, and headless the wait for the sign-in.
    void beforeFrame(unsigned int frame);

    /// The game as it stands, for the summary; call after the last frame.
    static State describe();

    /// After the application has run: waits for the services' last work (a score being
    /// written) and stops them. Again, or without start(), does nothing.
    void stop();

    /// `table`, the host's own keys (engine::host_keys::desktop(), say), with the game's
    /// added: the back key (Escape) pauses and resumes while a game is being played, and is
    /// the game's back key everywhere else.
    static std::vector<engine::HostKey> withGameKeys(std::vector<engine::HostKey> table);

    /// The picture folders a launch on a `frame` (pixels) searches, in order: "common" and
    /// its profile's, or "common" alone for a screen larger than every profile. A page that
    /// fetches only what its profile draws asks this before the launch.
    static std::vector<std::string> pictureFoldersFor(const engine::Size& frame);

    /// Before the launch of a game that is recorded, the data folder set: what the store
    /// holds now and the local hour, which stays the same for the rest of the run.
    static Start captureStart();
    /// Before the launch of a replay, the data folder set: stores the recorded best and
    /// switches, and makes the local hour the recorded one for the run.
    static void restoreStart(const Start& start);

private:
    Settings m_settings;
    std::unique_ptr<AutoPlayer> m_bot;
    bool m_started = false;
};
