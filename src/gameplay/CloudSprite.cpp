/*
 * Drifts a cloud leftwards in endless laps. Creation places it and times the first move from
 * there; active then runs a move to just beyond the left edge, puts the cloud back on the right
 * and calls itself for the next lap. prepare must have run before active, which uses the duration
 * it sets.
 */
#include "gameplay/CloudSprite.h"

#include "engine/action/CallFunc.h"
#include "engine/action/MoveTo.h"
#include "engine/action/Sequence.h"
#include "engine/base/Format.h"
#include "shell/GameParams.h"
#include "shell/VisibleRect.h"

namespace {

float driftDuration(float distance) {
    const float speed = GameParams::getInstance()->cloudSpeed;
    return speed > 0 ? distance / speed : 0.0f;
}

}  // namespace

CloudSprite* CloudSprite::create(int index) {
    auto* cloud = new CloudSprite();
    cloud->autorelease();
    // A cloud without its picture still drifts, drawn as nothing.
    cloud->initWithIndex(index);
    return cloud;
}

std::string CloudSprite::pictureOf(int index) {
    return engine::format("cloud_%d.png", index % 3 + 1);
}

CloudSprite::~CloudSprite() = default;

void CloudSprite::setPosition(float x, float y) {
    engine::Sprite::setPosition(x, y);
}

bool CloudSprite::initWithIndex(int index) {
    m_index = index;
    if (!initWithFile(pictureOf(index))) {
        engine::Sprite::init();
    }
    prepare();
    return true;
}

void CloudSprite::prepare() {
    setPosition(beginPos());
    // The move ends at x = minus half the width, so the distance is the starting x plus half the
    // width.
    m_moveDuration = driftDuration(getPositionX() + getContentSize().width / 2);
}

engine::Vec2 CloudSprite::beginPos() {
    const GameParams* params = GameParams::getInstance();
    engine::Vec2 base = params->cloudPosition1;
    if (m_index % 3 == 1) {
        base = params->cloudPosition2;
    } else if (m_index % 3 == 2) {
        base = params->cloudPosition3;
    }
    // Index 4 gives 4 % 3 = 1, so cloudPosition2, and 4 / 3 = 1, so one visible width to the
    // right.
    return base + engine::Vec2(VisibleRect::right().x * static_cast<float>(m_index / 3), 0);
}

engine::Vec2 CloudSprite::startPos() {
    return getPosition() + engine::Vec2(2 * VisibleRect::right().x, 0);
}

void CloudSprite::active() {
    auto* move = engine::MoveTo::create(m_moveDuration,
                                        engine::Vec2(-getContentSize().width / 2, getPositionY()));
    m_moveAction = move;
    auto* reenter = engine::CallFunc::create([this] {
        setPosition(startPos());
        // From the re-entry point the next move is two visible widths long, whatever the first
        // was.
        m_moveDuration = driftDuration(2 * VisibleRect::right().x);
        active();
    });
    runAction(engine::Sequence::create(move, reenter, nullptr));
}
