/*
 * Blends a node's opacity in a straight line from the value read in `startWithTarget` to the one
 * given at creation.
 */
#include "engine/action/FadeTo.h"

#include "engine/scene/Node.h"

#include <cmath>

namespace engine {

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* action = new FadeTo();
    action->initWithDuration(duration, opacity);
    action->autorelease();
    return action;
}

bool FadeTo::initWithDuration(float duration, uint8_t opacity) {
    ActionInterval::initWithDuration(duration);
    m_toOpacity = opacity;
    return true;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target != nullptr) {
        m_fromOpacity = target->getOpacity();
    }
}

// Rounds to the nearest step: from 255 to 0 at t = 0.25 the value is 191.25, so 191 is set. The
// result fits a byte as long as t stays within 0 to 1.
void FadeTo::update(float t) {
    if (Node* target = getTarget()) {
        const float value = m_fromOpacity + (static_cast<float>(m_toOpacity) - m_fromOpacity) * t;
        target->setOpacity(static_cast<uint8_t>(std::lround(value)));
    }
}

FadeTo* FadeTo::clone() const {
    return FadeTo::create(getDuration(), m_toOpacity);
}

}  // namespace engine
