#pragma once

#include <optional>

class GameLayer;
class NestSprite;

/// The desktop's bot (--autoplay). Before every frame it looks at the running scene: on the
/// home screen it presses play; in a game it taps when the target nest will be under the egg
/// as the egg falls to the landing line, predicted from the nest's speed and direction; after
/// a game over it presses replay. Taps go through the view's input queue like a mouse's.
class AutoPlayer {
public:
    /// `reach`: the part of the target's half width (0 to 1) around its centre that a
    /// predicted landing must fall in; smaller waits for surer jumps.
    explicit AutoPlayer(float reach = 0.4f);

    /// Looks at the running scene and queues a tap when one is due.
    void beforeFrame();

    /// Where the target nest's centre will be when the egg, tapped now, reaches the landing
    /// line; empty while the nest's speed is not known yet. `velocity` in points per second.
    static std::optional<float> predictTargetX(GameLayer* game, float velocity);

    /// True when a tap now is predicted to land within `reach` of the target's half width
    /// around its centre, given the target's `velocity` and the egg's (it rides its nest for
    /// one more frame before the jump starts), both in points per second.
    static bool wouldLand(GameLayer* game, float targetVelocity, float eggVelocity, float reach);

    /// Taps the view at design point (x, y): a press and a release.
    static void tapAt(float x, float y);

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
