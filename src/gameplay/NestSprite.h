#pragma once

#include "engine/scene/Sprite.h"
#include "gameplay/NestState.h"

class EggSprite;
class NestDelegate;

/// One nest of the column: slides left and right for ever, scrolls down on request, and
/// carries the seated egg along with every move (through its position setter).
class NestSprite : public engine::Sprite {
public:
    /// A nest of "nest.png", autoreleased; null when the picture cannot be loaded.
    static NestSprite* create();

    ~NestSprite() override;
    /// Loads "nest.png"; false when the picture cannot load.
    bool init() override;
    /// Forwards to the two-coordinate setter.
    void setPosition(const engine::Vec2& position) override;
    /// Moves the nest, and the seated egg to its seat (design points).
    void setPosition(float x, float y) override;

    /// The next nest up the column (the egg's next target when it sits here).
    virtual NestSprite* getAbove();
    virtual void setAbove(NestSprite* above);
    /// The next nest down the column.
    virtual NestSprite* getBelow();
    virtual void setBelow(NestSprite* below);
    /// What the nest is doing with the egg.
    virtual NestState getState();
    virtual void setState(NestState state);
    /// True when the next slide sets off towards the left edge.
    virtual bool isLeftDirection();
    virtual void setLeftDirection(bool left);
    /// The seated egg, or null.
    virtual EggSprite* getEgg();
    /// The receiver of the nest's events (the game layer).
    virtual NestDelegate* getDelegate();
    virtual void setDelegate(NestDelegate* delegate);

    /// Starts sliding in the current direction.
    void doMove();
    /// Slides to the left edge at a random speed, then back and forth for ever.
    void moveNestByLeft();
    /// Slides to the right edge at the base speed, then back and forth for ever.
    void moveNestByRight();
    /// A random speed bonus (points per second): 0, or 10 to 9 + nestSpeedBonusRange.
    int unexpectedVelocity();
    /// Scrolls down by `distance` points, slides on, and reports leaving the screen.
    void doMoveDown(float distance);
    /// Stops; moves to height `y` unless `keepPosition`; slides again from the next step.
    void doMoveUp(float y, bool keepPosition);
    /// Marks the nest ready for a new game.
    void doRestart();
    /// Stops every action: the nest freezes where it is.
    void doStop();
    /// Seats `egg` (non-null) or lets the seated egg go (null; reports onNestPassed).
    void setEgg(EggSprite* egg);
    /// The height the nest comes to rest at: the end of the scroll it is in, or where it is.
    /// Nests scrolled together end in the same frame, in no set order, so one that left the
    /// screen may be told before another has made its last step.
    float getRestingPositionY() const;

protected:
    NestSprite() = default;

private:
    /// After a scroll: tells the delegate when the nest lies wholly below the screen.
    void checkOutOfSight();

    NestSprite* m_above = nullptr;
    NestSprite* m_below = nullptr;
    NestState m_state = NestState::None;
    bool m_leftDirection = true;
    EggSprite* m_egg = nullptr;
    NestDelegate* m_delegate = nullptr;
    bool m_scrolling = false;
    float m_scrollEndY = 0;
};
