/*
 * Moves both scale factors in a straight line from their values at the start of the run to the end
 * values. Creation stores only the end values, so a clone starts from whatever scale its own
 * target has.
 */
#include "engine/action/ScaleTo.h"

#include "engine/scene/Node.h"

namespace engine {

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleTo();
    action->initWithDuration(duration, scaleX, scaleY);
    action->autorelease();
    return action;
}

bool ScaleTo::initWithDuration(float duration, float scaleX, float scaleY) {
    ActionInterval::initWithDuration(duration);
    m_endScaleX = scaleX;
    m_endScaleY = scaleY;
    return true;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target != nullptr) {
        m_startScaleX = target->getScaleX();
        m_startScaleY = target->getScaleY();
    }
}

// Each axis is blended on its own: from 1 to 3 at t = 0.25 gives 1.5. At t = 0 the formula yields
// the start scale.
void ScaleTo::update(float t) {
    if (Node* target = getTarget()) {
        target->setScale(m_startScaleX + (m_endScaleX - m_startScaleX) * t,
                         m_startScaleY + (m_endScaleY - m_startScaleY) * t);
    }
}

ScaleTo* ScaleTo::clone() const {
    return ScaleTo::create(getDuration(), m_endScaleX, m_endScaleY);
}

}  // namespace engine
