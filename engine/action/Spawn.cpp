#include "engine/action/Spawn.h"

#include "engine/base/Log.h"
#include "engine/base/NullTerminatedList.h"

#include <algorithm>

namespace engine {

Spawn* Spawn::create(FiniteTimeAction* action, ...) {
    va_list args;
    va_start(args, action);
    const std::vector<FiniteTimeAction*> actions = collectUntilNull(action, args);
    va_end(args);
    return create(actions);
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* spawn = new Spawn();
    if (!spawn->initWithActions(actions)) {
        delete spawn;
        return nullptr;
    }
    spawn->autorelease();
    return spawn;
}

Spawn::~Spawn() {
    for (FiniteTimeAction* action : m_actions) {
        action->release();
    }
}

bool Spawn::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    if (actions.empty()) {
        log("Spawn::create: no actions");
        return false;
    }
    float longest = 0.0f;
    for (FiniteTimeAction* action : actions) {
        if (action == nullptr) {
            log("Spawn::create: a null action in the list");
            return false;
        }
        longest = std::max(longest, action->getDuration());
    }
    for (FiniteTimeAction* action : actions) {
        action->retain();
        m_actions.push_back(action);
    }
    m_finished.assign(m_actions.size(), false);
    ActionInterval::initWithDuration(longest);
    return true;
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_finished.assign(m_actions.size(), false);
    const unsigned int run = getRunId();
    for (FiniteTimeAction* action : m_actions) {
        action->startWithTarget(target);
        if (!isRunningSince(run)) {
            return;
        }
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < m_actions.size(); ++i) {
        if (!m_finished[i]) {
            m_finished[i] = true;
            m_actions[i]->stop();
        }
    }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    if (getTarget() == nullptr) {
        return;
    }
    const unsigned int run = getRunId();
    const float elapsed = t * getDuration();
    retain();
    for (size_t i = 0; i < m_actions.size(); ++i) {
        if (m_finished[i]) {
            continue;
        }
        FiniteTimeAction* part = m_actions[i];
        const float duration = part->getDuration();
        const float local =
            t >= 1.0f || duration <= 0.0f ? 1.0f : std::min(1.0f, elapsed / duration);
        part->update(local);
        if (!isRunningSince(run)) {
            break;
        }
        if (local >= 1.0f) {
            m_finished[i] = true;
            part->stop();
        }
    }
    release();
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* action : m_actions) {
        FiniteTimeAction* copy = action->clone();
        if (copy == nullptr) {
            return nullptr;
        }
        copies.push_back(copy);
    }
    return create(copies);
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (FiniteTimeAction* action : m_actions) {
        FiniteTimeAction* back = action->reverse();
        if (back == nullptr) {
            return nullptr;
        }
        reversed.push_back(back);
    }
    return create(reversed);
}

}  // namespace engine
