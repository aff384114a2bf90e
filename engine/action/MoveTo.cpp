#include "engine/action/MoveTo.h"

#include "engine/scene/Node.h"

namespace engine {

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* action = new MoveTo();
    action->initWithDuration(duration, position);
    action->autorelease();
    return action;
}

bool MoveTo::initWithDuration(float duration, const Vec2& position) {
    MoveBy::initWithDuration(duration, Vec2::ZERO);
    m_endPosition = position;
    return true;
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    m_delta = m_endPosition - m_startPosition;
}

void MoveTo::update(float t) {
    if (Node* target = getTarget()) {
        // Absolute: the path runs from where the target was to the end point, whatever else
        // moves it meanwhile, so the last step lands exactly there.
        const Vec2 position = m_startPosition + m_delta * t;
        target->setPosition(position.x, position.y);
    }
}

MoveTo* MoveTo::clone() const {
    return MoveTo::create(getDuration(), m_endPosition);
}

MoveTo* MoveTo::reverse() const {
    return nullptr;
}

}  // namespace engine
