/*
 * Moves the egg with engine actions and judges the result in setPosition, which the steps of the
 * fall pass through. doJump takes the egg from Jumping to Falling at the apex; from then on a new
 * position may land it, mark it Missed or kill it. land and doDie stop the actions and update the
 * egg's state before they tell the delegate, so the delegate sees the finished change. The egg
 * needs a current nest and a target before its first jump; land then picks the next target itself.
 */
#include "gameplay/EggSprite.h"

#include "engine/action/CallFunc.h"
#include "engine/action/MoveTo.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/action/Spawn.h"
#include "engine/base/Log.h"
#include "gameplay/EggDelegate.h"
#include "gameplay/NestSprite.h"
#include "shell/GameParams.h"

#include <algorithm>

namespace {

// A negative distance counts as 0, and a speed of 0 or less gives 0 seconds instead of a division
// by zero.
float moveDuration(float distance, float speed) {
    return speed > 0 ? std::max(distance, 0.0f) / speed : 0.0f;
}

}  // namespace

EggSprite* EggSprite::create() {
    auto* egg = new EggSprite();
    return engine::autoreleasedIfInitialised(egg, egg->init());
}

EggSprite::~EggSprite() = default;

bool EggSprite::init() {
    if (!engine::Sprite::initWithFile("egg.png")) {
        return false;
    }
    setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    return true;
}

void EggSprite::setPosition(const engine::Vec2& position) {
    setPosition(position.x, position.y);
}

void EggSprite::setPosition(float x, float y) {
    engine::Sprite::setPosition(x, y);
    if (m_state != EggState::Falling && m_state != EggState::Missed) {
        return;
    }
    // The bottom is tested first: the step that reaches y = 0 kills even if the landing
    // line was never crossed.
    if (y <= 0) {
        doDie();
        return;
    }
    if (isTouchOnTarget(x, y)) {
        land();
    }
}

void EggSprite::land() {
    stopAllActions();
    setState(EggState::Landed);
    getNestTarget()->setEgg(this);
    setCurrentNest(getNestTarget());
    // Read through the new current nest, so setCurrentNest must come first. With no nest linked
    // above, the target is null and doJump refuses.
    setNestTarget(getCurrentNest()->getAbove());
    if (getDelegate() != nullptr) {
        getDelegate()->onEggOnNest(getCurrentNest());
    }
}

NestSprite* EggSprite::getNestTarget() {
    return m_nestTarget;
}

void EggSprite::setNestTarget(NestSprite* nest) {
    m_nestTarget = nest;
}

NestSprite* EggSprite::getCurrentNest() {
    return m_currentNest;
}

void EggSprite::setCurrentNest(NestSprite* nest) {
    m_currentNest = nest;
}

EggDelegate* EggSprite::getDelegate() {
    return m_delegate;
}

void EggSprite::setDelegate(EggDelegate* delegate) {
    m_delegate = delegate;
}

engine::Layer* EggSprite::getmLayerParent() {
    return m_layerParent;
}

void EggSprite::setmLayerParent(engine::Layer* layer) {
    m_layerParent = layer;
}

EggState EggSprite::getState() {
    return m_state;
}

void EggSprite::setState(EggState state) {
    m_state = state;
}

void EggSprite::doJump() {
    if (m_state == EggState::Jumping || m_state == EggState::Falling) {
        return;
    }
    if (getNestTarget() == nullptr) {
        engine::logWarning("EggSprite::doJump: no target nest; seat the egg in a nest first");
        return;
    }
    setState(EggState::Jumping);
    removeFromNest();

    const GameParams* params = GameParams::getInstance();
    const engine::Vec2 apex = getTargetPosition();
    const float riseTime = moveDuration(apex.y - getPositionY(), params->eggJumpSpeed);
    const float fallTime = moveDuration(apex.y, params->eggFallSpeed);

    auto* squash = engine::ScaleTo::create(0.25f, 1.0f, 0.75f);
    auto* rise = engine::Spawn::create(engine::ScaleTo::create(0.25f, 1.0f),
                                       engine::MoveTo::create(riseTime, apex), nullptr);
    // Falling must not start earlier: on the way up the egg begins below the landing line, which
    // would pass for a landing at once.
    auto* atApex = engine::CallFunc::create([this] { setState(EggState::Falling); });
    auto* fall = engine::MoveTo::create(fallTime, engine::Vec2(getPositionX(), 0));
    runAction(engine::Sequence::create(squash, rise, atApex, fall, nullptr));
}

bool EggSprite::isAvailabel() {
    return m_state != EggState::Jumping && m_state != EggState::Falling &&
           m_state != EggState::Dead;
}

engine::Vec2 EggSprite::getTargetPosition() {
    return {getPositionX(),
            getNestTarget()->getPositionY() + GameParams::getInstance()->nestSpacing / 2};
}

// With a nest at (100, 200), 80 wide and 40 high, and a seat offset of 0, the line is y = 220. At
// y = 230 nothing happens; at y = 218 an x from 60 to 140 lands, and x = 150 marks the egg Missed.
// A missed egg is not tested again, so a nest sliding under it later cannot catch it.
bool EggSprite::isTouchOnTarget(float x, float y) {
    if (m_state == EggState::Missed) {
        return false;
    }
    NestSprite* target = getNestTarget();
    if (target == nullptr) {
        return false;
    }
    const engine::Vec2 nest = target->getPosition();
    const engine::Size size = target->getContentSize();
    const float landingLine = nest.y + size.height / 2 + GameParams::getInstance()->eggSeatOffset;
    if (y > landingLine) {
        return false;
    }
    if (nest.x - size.width / 2 <= x && x <= nest.x + size.width / 2) {
        return true;
    }
    setState(EggState::Missed);
    return false;
}

void EggSprite::removeFromNest() {
    if (getCurrentNest() != nullptr) {
        getCurrentNest()->setEgg(nullptr);
    }
}

// m_currentNest is kept through the jump, so this stays false for the nest just left until land()
// names a new one.
bool EggSprite::isRemovedFromNest(NestSprite* nest) {
    return nest != getCurrentNest();
}

void EggSprite::doDie() {
    stopAllActions();
    setState(EggState::Dead);
    if (getDelegate() != nullptr) {
        getDelegate()->onEggDidDie();
    }
}

void EggSprite::doReset() {
    setScale(1.0f);
    setState(EggState::Ready);
}

void EggSprite::doPass() {
    setState(EggState::Ready);
}

void EggSprite::moveToParentCenter() {}
