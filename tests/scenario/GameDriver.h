#pragma once

#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/director/HostKeys.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Node;
}

class GameLayer;
class HomeLayer;
class NestSprite;
class OverLayer;

/// The whole game, launched headless the way the host launches it: the real application,
/// the real assets of the build, a settings store in a temporary folder, a seeded random
/// source and a fixed local hour. Steps frames of 1/60 s and taps at design points through
/// the view's input queue. One launch per process (ctest runs each test in its own).
class GameDriver {
public:
    struct Options {
        engine::Size frame{720, 1280};
        uint64_t seed = 1;
        int hour = 10;
        /// Best score already in the store before the launch.
        std::optional<int> storedBest;
        /// Music switch already in the store before the launch.
        std::optional<bool> storedMusic;
        /// A window on SDL's dummy video driver instead of the offscreen surface, so SDL
        /// events pushed onto SDL's queue reach the game through the window.
        bool windowed = false;
        /// The keys the window keeps for the host (ViewSettings::hostKeys).
        std::vector<engine::HostKey> hostKeys = engine::host_keys::desktop();
    };

    GameDriver();
    explicit GameDriver(const Options& options);
    ~GameDriver();
    GameDriver(const GameDriver&) = delete;
    GameDriver& operator=(const GameDriver&) = delete;

    void step(int frames = 1);
    /// Queues a press and release at design point `point`; handled on the next frame.
    void tap(const engine::Vec2& point);
    /// The world position of `node` (its anchor point), for tapping buttons.
    static engine::Vec2 worldPositionOf(const engine::Node* node);

    /// The home layer of the running scene, or null.
    HomeLayer* getHome() const;
    /// The game layer of the running scene, or null.
    GameLayer* getGame() const;
    /// The game-over layer over the game, or null.
    OverLayer* getOver() const;

    /// Presses play on the home screen and steps through the cross-fade.
    void startGame();
    /// Waits for a moment the target nest is predicted under the egg, taps, and steps until
    /// the egg rests or dies. Returns true on a landing.
    bool jumpToLand();
    /// Parks the target nest at the far edge from the egg, taps, and steps until the egg is
    /// marked missed.
    void jumpToMiss();
    /// Steps until the egg rests in a nest or dies (at most `frames`).
    void stepUntilSettled(int frames = 600);

    /// The target nest's speed, measured over one frame (points per second).
    float measureTargetVelocity();

    std::string getDataDirectory() const { return m_directory.file("data/"); }
    /// Log lines since the launch.
    std::vector<std::string> getLogLines() const { return m_log.lines(); }

private:
    /// Waits until `wanted(predictedX, eggX, halfWidth)` holds for the target, then taps.
    template <typename Wanted>
    void tapWhen(Wanted wanted);

    testsupport::TempDir m_directory;
    testsupport::LogCapture m_log;
};
