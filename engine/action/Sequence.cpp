#include "engine/action/Sequence.h"

#include "engine/base/NullTerminatedList.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

Sequence* Sequence::create(FiniteTimeAction* action, ...) {
    va_list args;
    va_start(args, action);
    const std::vector<FiniteTimeAction*> actions = collectUntilNull(action, args);
    va_end(args);
    return create(actions);
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* sequence = new Sequence();
    return autoreleasedIfInitialised(sequence, sequence->initWithActions(actions));
}

bool Sequence::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    if (!adoptActions(actions, "Sequence")) {
        return false;
    }
    float total = 0.0f;
    for (FiniteTimeAction* action : actions) {
        total += action->getDuration();
        m_ends.push_back(total);
    }
    ActionInterval::initWithDuration(total);
    return true;
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_current = 0;
    m_currentStarted = false;
}

void Sequence::stop() {
    if (m_currentStarted && m_current < actions().size()) {
        m_currentStarted = false;
        actions()[m_current]->stop();
    }
    ActionInterval::stop();
}

void Sequence::update(float t) {
    Node* target = getTarget();
    if (target == nullptr) {
        return;
    }
    const unsigned int run = getRunId();
    const float elapsed = t * getDuration();
    // A part may stop us (a call-back that stops all actions of the target), restart us,
    // or drop the last reference to us: hold one and re-check after every call out.
    retain();
    while (m_current < actions().size()) {
        FiniteTimeAction* part = actions()[m_current];
        if (!m_currentStarted) {
            m_currentStarted = true;
            part->startWithTarget(target);
        }
        const float start = m_current == 0 ? 0.0f : m_ends[m_current - 1];
        const float end = m_ends[m_current];
        const bool finishes = t >= 1.0f || elapsed >= end;
        const float local = finishes || end <= start ? 1.0f : (elapsed - start) / (end - start);
        part->update(local);
        if (!isRunningSince(run) || !finishes) {
            break;
        }
        // A part that took the node off the stage without clean-up paused it: the rest
        // waits until it is back (the finished part is not run twice; see CallFunc).
        if (target->areActionsPaused()) {
            break;
        }
        m_currentStarted = false;
        ++m_current;
        part->stop();
    }
    release();
}

Sequence* Sequence::clone() const {
    const std::vector<FiniteTimeAction*> copies = copiedActions(false);
    return copies.empty() ? nullptr : create(copies);
}

Sequence* Sequence::reverse() const {
    // Played backwards, the last action comes first.
    std::vector<FiniteTimeAction*> reversed = copiedActions(true);
    std::reverse(reversed.begin(), reversed.end());
    return reversed.empty() ? nullptr : create(reversed);
}

}  // namespace engine
