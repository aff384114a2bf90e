/*
 * Moves a nest by chained actions: doMove runs a first leg to one edge and then an endless slide
 * between both, and doMoveDown swaps the slide for a scroll before starting it again. Once a
 * scroll has put the nest below the screen, the delegate is told and can send it back up through
 * doMoveUp. A slide holds the height it started with, so old actions are stopped before the height
 * changes. A seated egg follows through setPosition.
 */
#include "gameplay/NestSprite.h"

#include "engine/action/CallFunc.h"
#include "engine/action/MoveBy.h"
#include "engine/action/MoveTo.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/Sequence.h"
#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "gameplay/EggSprite.h"
#include "gameplay/NestDelegate.h"
#include "platform/Random.h"
#include "shell/GameParams.h"
#include "shell/VisibleRect.h"

#include <cmath>

namespace {

// Every leg lasts its length over its speed. A leg that starts beyond its end point (a nest
// wider than its slot) still takes its length's worth of time, and a speed that was never
// set gives an instant leg rather than an endless one.
float legDuration(float distance, float speed) {
    return speed > 0 ? std::fabs(distance) / speed : 0.0f;
}

}  // namespace

NestSprite* NestSprite::create() {
    auto* nest = new NestSprite();
    return engine::autoreleasedIfInitialised(nest, nest->init());
}

NestSprite::~NestSprite() = default;

bool NestSprite::init() {
    return engine::Sprite::initWithFile("nest.png");
}

void NestSprite::setPosition(const engine::Vec2& position) {
    setPosition(position.x, position.y);
}

void NestSprite::setPosition(float x, float y) {
    engine::Sprite::setPosition(x, y);
    if (m_egg != nullptr) {
        // The seat is the nest's top edge plus the offset: y 160, height 40 and an offset of 5
        // give 185.
        const float seat =
            y + getContentSize().height / 2 + GameParams::getInstance()->eggSeatOffset;
        m_egg->setPosition(x, seat);
    }
}

NestSprite* NestSprite::getAbove() {
    return m_above;
}

void NestSprite::setAbove(NestSprite* above) {
    m_above = above;
}

NestSprite* NestSprite::getBelow() {
    return m_below;
}

void NestSprite::setBelow(NestSprite* below) {
    m_below = below;
}

NestState NestSprite::getState() {
    return m_state;
}

void NestSprite::setState(NestState state) {
    m_state = state;
}

bool NestSprite::isLeftDirection() {
    return m_leftDirection;
}

// Takes effect at the next doMove; a slide already running keeps its course.
void NestSprite::setLeftDirection(bool left) {
    m_leftDirection = left;
}

EggSprite* NestSprite::getEgg() {
    return m_egg;
}

NestDelegate* NestSprite::getDelegate() {
    return m_delegate;
}

void NestSprite::setDelegate(NestDelegate* delegate) {
    m_delegate = delegate;
}

void NestSprite::doMove() {
    if (isLeftDirection()) {
        moveNestByLeft();
    } else {
        moveNestByRight();
    }
}

void NestSprite::moveNestByLeft() {
    const GameParams* params = GameParams::getInstance();
    // Drawn in two statements so that a seeded run draws its numbers in one fixed order.
    const float randomPart = static_cast<float>(platform::random32() % 50);
    const float speed = params->nestSpeed + randomPart + static_cast<float>(unexpectedVelocity());

    const float width = getContentSize().width;
    const float right = VisibleRect::right().x;
    const float x = getPositionX();
    const float y = getPositionY();

    // Covers only the way left to the edge: from x 200 with a width of 100 it is 150 long, which
    // takes 2 seconds at speed 75.
    auto* firstLeg =
        engine::MoveTo::create(legDuration(x - width / 2, speed), engine::Vec2(width / 2, y));
    // Runs once, at the left edge, and draws a second speed that both legs of the loop then keep.
    // The loop never ends, so it is started as an action of its own and not as a step of the
    // sequence.
    auto* slideForever = engine::CallFunc::create([this, width, right, y] {
        const GameParams* p = GameParams::getInstance();
        const float randomSpeedPart = static_cast<float>(platform::random32() % 50);
        const float legSpeed =
            p->nestSpeed + randomSpeedPart + static_cast<float>(unexpectedVelocity());
        const float legTime = legDuration(right - width, legSpeed);
        runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::MoveTo::create(legTime, engine::Vec2(right - width / 2, y)),
            engine::MoveTo::create(legTime, engine::Vec2(width / 2, y)), nullptr)));
    });
    runAction(engine::Sequence::create(firstLeg, slideForever, nullptr));
}

void NestSprite::moveNestByRight() {
    const float speed = GameParams::getInstance()->nestSpeed;
    const float width = getContentSize().width;
    const float right = VisibleRect::right().x;
    const float x = getPositionX();
    const float y = getPositionY();

    auto* firstLeg = engine::MoveTo::create(legDuration((right - width / 2) - x, speed),
                                            engine::Vec2(right - width / 2, y));
    // The first leg ends at the right edge, so the loop goes left first. No random part is drawn
    // on this side.
    auto* slideForever = engine::CallFunc::create([this, width, right, y] {
        const float legTime = legDuration(right - width, GameParams::getInstance()->nestSpeed);
        runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::MoveTo::create(legTime, engine::Vec2(width / 2, y)),
            engine::MoveTo::create(legTime, engine::Vec2(right - width / 2, y)), nullptr)));
    });
    runAction(engine::Sequence::create(firstLeg, slideForever, nullptr));
}

int NestSprite::unexpectedVelocity() {
    // Remainders 16 to 29 give no bonus, so 16 of the 30 remainders earn one. A range of 40 then
    // yields 10 to 49.
    if (platform::random32() % 30 >= 16) {
        return 0;
    }
    const int32_t range = GameParams::getInstance()->nestSpeedBonusRange;
    ENGINE_ASSERT(range > 0,
                  "NestSprite: GameParams is not filled yet; call initCommon() before nests move");
    // Where the assertion lets the run go on, this avoids a remainder by zero.
    if (range <= 0) {
        return 10;
    }
    return static_cast<int>(platform::random32() % static_cast<uint32_t>(range)) + 10;
}

void NestSprite::doMoveDown(float distance) {
    stopAllActions();
    m_scrolling = true;
    m_scrollEndY = getPositionY() - distance;
    auto* scroll =
        engine::MoveBy::create(legDuration(distance, GameParams::getInstance()->nestScrollSpeed),
                               engine::Vec2(0, -distance));
    // Both in one call-back: the slide must already be running when the delegate, told the
    // nest has left the screen, moves it to the top.
    auto* slideOn = engine::CallFunc::create([this] {
        m_scrolling = false;
        // Sliding does not change the direction flag, so the nest sets off towards its first side
        // again, whichever way it was heading before the scroll.
        doMove();
        checkOutOfSight();
    });
    runAction(engine::Sequence::create(scroll, slideOn, nullptr));
}

void NestSprite::checkOutOfSight() {
    // The position is the nest's centre: with a height of 40 it is out of sight from y -20 down.
    if (getPositionY() <= -getContentSize().height / 2 && getDelegate() != nullptr) {
        getDelegate()->onNestDisable(this);
    }
}

float NestSprite::getRestingPositionY() const {
    return m_scrolling ? m_scrollEndY : getPositionY();
}

void NestSprite::doMoveUp(float y, bool keepPosition) {
    stopAllActions();
    m_scrolling = false;
    if (!keepPosition) {
        setPosition(getPositionX(), y);
    }
    // Queued as an action because onNestDisable gets here from inside the nest's own scroll
    // call-back; the slide then starts from the new height.
    runAction(engine::CallFunc::create([this] { doMove(); }));
}

void NestSprite::doRestart() {
    setState(NestState::Ready);
}

void NestSprite::doStop() {
    stopAllActions();
    // A stopped scroll no longer clears this itself, and a stale flag would make
    // getRestingPositionY report an end that is not reached.
    m_scrolling = false;
}

void NestSprite::setEgg(EggSprite* egg) {
    if (egg == nullptr) {
        setState(NestState::Empty);
        if (getDelegate() != nullptr) {
            // The delegate is called while m_egg still points to the leaving egg; the pointer is
            // cleared only afterwards.
            getDelegate()->onNestPassed(this);
        }
    } else {
        // Seating does not move the egg; the next setPosition does.
        setState(NestState::Holding);
    }
    m_egg = egg;
}
