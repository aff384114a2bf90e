/*
 * Finishes on its first step, raising the done flag before update(1) so isDone() already holds
 * during it.
 */
#include "engine/action/ActionInstant.h"

namespace engine {

bool ActionInstant::isDone() const {
    return m_done;
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_done = false;
}

void ActionInstant::step(float) {
    m_done = true;
    update(1.0f);
}

}  // namespace engine
