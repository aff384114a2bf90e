/*
 * Gives actions their defaults: done at once, stepping without effect, not copyable. Starting and
 * stopping keep the target and run number.
 */
#include "engine/action/Action.h"

#include "engine/base/Log.h"

namespace engine {

Action::~Action() = default;

bool Action::isDone() const {
    return true;
}

void Action::startWithTarget(Node* target) {
    m_target = target;
    m_originalTarget = target;
    ++m_runId;
}

void Action::stop() {
    // A repeated stop() finds no target and leaves the run number alone.
    if (m_target != nullptr) {
        ++m_runId;
    }
    m_target = nullptr;
}

void Action::step(float) {}

void Action::update(float) {}

Action* Action::clone() const {
    logWarning("Action::clone: this action cannot be copied");
    return nullptr;
}

}  // namespace engine
