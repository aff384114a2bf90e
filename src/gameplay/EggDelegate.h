#pragma once

class NestSprite;

/// Receives the egg's events (the game layer).
class EggDelegate {
public:
    /// Not sent by the egg.
    virtual void onEggWillDie() = 0;
    /// The egg has reached the bottom of the screen.
    virtual void onEggDidDie() = 0;
    /// The egg has landed in `nest`.
    virtual void onEggOnNest(NestSprite* nest) = 0;

protected:
    ~EggDelegate() = default;
};
