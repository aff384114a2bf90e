#pragma once

#include "engine/base/KeyCode.h"

#include <optional>

class GameLayer;
class NestSprite;

/// The bot (a host's --autoplay). Before every frame it looks at the running scene: on the
/// home screen it presses play; in a game it jumps when the target nest will be under the
/// egg as the egg falls to the landing line, predicted from the nest's speed and direction;
/// after a game over it presses replay. It presses the keys a player would (Enter for the
/// buttons, Space to jump), queued on the view like the window's, so the game hears them as
/// its own input and a recording of the bot's game holds them.
class AutoPlayer {
public:
    /// `reach`: the part of the target's half width (0 to 1) around its centre that a
    /// predicted landing must fall in; smaller waits for surer jumps.
    explicit AutoPlayer(float reach = 0.4f);

    /// Looks at the running scene and queues a key press when one is due.
    void beforeFrame();

    /// Where the target nest's centre will be when the egg, made to jump now, reaches the
    /// landing line; empty while the nest's speed is not known yet. `velocity` in points
    /// per second.
    static std::optional<float> predictTargetX(GameLayer* game, float velocity);

    /// True when a jump now is predicted to land within `reach` of the target's half width
    /// around its centre, given the target's `velocity` and the egg's (it rides its nest for
    /// one more frame before the jump starts), both in points per second.
    static bool wouldLand(GameLayer* game, float targetVelocity, float eggVelocity, float reach);

    /// Queues a press and a release of `key` on the view, for the next frame.
    static void pressKey(engine::KeyCode key);

private:
    void playGame(GameLayer* game);

    float m_reach;
    NestSprite* m_tracked = nullptr;
    float m_lastX = 0;
    float m_lastDelta = 0;
    float m_lastEggX = 0;
    int m_steadyFrames = 0;
    int m_waitFrames = 0;
};
