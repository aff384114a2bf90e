/*
 * Keeps one reference to each part of a composite action, from adoption until the destructor, and
 * copies the parts for a clone or reverse.
 */
#include "engine/action/ActionGroup.h"

#include "engine/base/Log.h"

namespace engine {

ActionGroup::~ActionGroup() {
    for (FiniteTimeAction* action : m_actions) {
        action->release();
    }
}

bool ActionGroup::adoptActions(const std::vector<FiniteTimeAction*>& actions, const char* kind) {
    if (actions.empty()) {
        logWarning("%s::create: no actions", kind);
        return false;
    }
    // Checks the whole list before taking any reference, so a refusal has nothing to undo.
    for (FiniteTimeAction* action : actions) {
        if (action == nullptr) {
            logWarning("%s::create: a null action in the list", kind);
            return false;
        }
    }
    for (FiniteTimeAction* action : actions) {
        action->retain();
        m_actions.push_back(action);
    }
    return true;
}

std::vector<FiniteTimeAction*> ActionGroup::copiedActions(bool reversed) const {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(m_actions.size());
    for (FiniteTimeAction* action : m_actions) {
        // Each part is reversed but the list order stays: [a, b] gives [a reversed, b reversed].
        FiniteTimeAction* copy = reversed ? action->reverse() : action->clone();
        if (copy == nullptr) {
            return {};
        }
        copies.push_back(copy);
    }
    return copies;
}

}  // namespace engine
