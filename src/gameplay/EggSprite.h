#pragma once

#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "gameplay/EggState.h"

class EggDelegate;
class NestSprite;

/// The player's egg. Its position is the middle of its bottom edge. Landing and death are
/// decided in its position setter, on every step of the fall.
class EggSprite : public engine::Sprite {
public:
    /// An egg of "egg.png" anchored at (0.5, 0), autoreleased; null when the picture fails.
    static EggSprite* create();

    ~EggSprite() override;
    /// Loads "egg.png" and anchors it at (0.5, 0); false when the picture cannot load.
    bool init() override;
    /// Forwards to the two-coordinate setter.
    void setPosition(const engine::Vec2& position) override;
    /// Moves the egg; while it falls, tests the bottom and then the landing line.
    void setPosition(float x, float y) override;

    /// The nest the next jump aims at.
    virtual NestSprite* getNestTarget();
    virtual void setNestTarget(NestSprite* nest);
    /// The nest the egg last sat in.
    virtual NestSprite* getCurrentNest();
    virtual void setCurrentNest(NestSprite* nest);
    /// The receiver of the egg's events (the game layer).
    virtual EggDelegate* getDelegate();
    virtual void setDelegate(EggDelegate* delegate);
    /// A layer the egg may be told of; the game neither sets nor reads it.
    virtual engine::Layer* getmLayerParent();
    virtual void setmLayerParent(engine::Layer* layer);
    /// Where the egg is in its jump.
    virtual EggState getState();
    virtual void setState(EggState state);

    /// Squashes, rises to the apex above the target nest, then falls towards y = 0.
    void doJump();
    /// True when a tap may start a jump (not jumping, falling or dead).
    bool isAvailabel();
    /// The apex of the next jump: half a nest spacing above the target nest's centre.
    engine::Vec2 getTargetPosition();
    /// The landing test at (x, y); a crossing outside the target marks the egg missed.
    bool isTouchOnTarget(float x, float y);
    /// The current nest lets go of the egg.
    void removeFromNest();
    /// True when `nest` is not the current nest.
    bool isRemovedFromNest(NestSprite* nest);
    /// Stops every action, marks the egg dead and tells the delegate.
    void doDie();
    /// Back to scale 1 and ready for a new game.
    void doReset();
    /// Marks the egg ready.
    void doPass();
    /// Does nothing.
    void moveToParentCenter();

protected:
    EggSprite() = default;

private:
    /// Seats the egg in the target nest and moves the targets one nest up.
    void land();

    NestSprite* m_nestTarget = nullptr;
    NestSprite* m_currentNest = nullptr;
    EggDelegate* m_delegate = nullptr;
    engine::Layer* m_layerParent = nullptr;
    EggState m_state = EggState::None;
};
