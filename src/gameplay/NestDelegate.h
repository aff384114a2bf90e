#pragma once

class NestSprite;

/// Receives a nest's events (the game layer).
class NestDelegate {
public:
    /// The egg has just left `nest`.
    virtual void onNestPassed(NestSprite* nest) = 0;
    /// `nest` has scrolled wholly below the bottom of the screen.
    virtual void onNestDisable(NestSprite* nest) = 0;

protected:
    ~NestDelegate() = default;
};
