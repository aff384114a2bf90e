#include "engine/action/MoveBy.h"

#include "engine/scene/Node.h"

namespace engine {

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* action = new MoveBy();
    action->initWithDuration(duration, delta);
    action->autorelease();
    return action;
}

bool MoveBy::initWithDuration(float duration, const Vec2& delta) {
    ActionInterval::initWithDuration(duration);
    m_delta = delta;
    return true;
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target != nullptr) {
        m_startPosition = target->getPosition();
        m_previousPosition = m_startPosition;
    }
}

void MoveBy::update(float t) {
    if (Node* target = getTarget()) {
        // Whatever else moved the target since our last step (another move running beside
        // this one, a direct setPosition) is kept: a move by adds its delta to that.
        m_startPosition += target->getPosition() - m_previousPosition;
        const Vec2 position = m_startPosition + m_delta * t;
        m_previousPosition = position;
        // The target's own setter: subclasses run their game logic there, and may stop
        // this very action; nothing below touches the target or our state afterwards.
        target->setPosition(position.x, position.y);
    }
}

MoveBy* MoveBy::clone() const {
    return MoveBy::create(getDuration(), m_delta);
}

MoveBy* MoveBy::reverse() const {
    return MoveBy::create(getDuration(), -m_delta);
}

}  // namespace engine
