/*
 * Fallbacks for actions that define no reverse or copy of their own: each logs a warning and
 * returns null.
 */
#include "engine/action/FiniteTimeAction.h"

#include "engine/base/Log.h"

namespace engine {

FiniteTimeAction* FiniteTimeAction::reverse() const {
    logWarning("FiniteTimeAction::reverse: this action has no reverse");
    return nullptr;
}

FiniteTimeAction* FiniteTimeAction::clone() const {
    logWarning("FiniteTimeAction::clone: this action cannot be copied");
    return nullptr;
}

}  // namespace engine
