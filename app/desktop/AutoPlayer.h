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
    /// `margin`: how far inside the target's edges (design points) a predicted landing must be.
    explicit AutoPlayer(float margin = 8.0f);

    /// Looks at the running scene and queues a tap when one is due.
    void beforeFrame();

    /// Where the target nest's centre will be when the egg, tapped now, reaches the landing
    /// line; empty while the nest's speed is not known yet. `velocity` in points per second.
    static std::optional<float> predictTargetX(GameLayer* game, float velocity);

    /// True when a tap now is predicted to land, given the target nest's `velocity`.
    static bool wouldLand(GameLayer* game, float velocity, float margin);

    /// Taps the view at design point (x, y): a press and a release.
    static void tapAt(float x, float y);

private:
    void playGame(GameLayer* game);

    float m_margin;
    NestSprite* m_tracked = nullptr;
    float m_lastX = 0;
    float m_lastDelta = 0;
    int m_steadyFrames = 0;
    int m_waitFrames = 0;
};
