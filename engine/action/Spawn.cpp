/*
 * Drives several actions from one clock, turning the group's progress into each part's own.
 * `m_finished` has one flag per part, in the same order, and is shared by start, update and stop
 * so that a part which has ended is neither updated nor stopped again in that run.
 */
#include "engine/action/Spawn.h"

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
    return autoreleasedIfInitialised(spawn, spawn->initWithActions(actions));
}

bool Spawn::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    if (!adoptActions(actions, "Spawn")) {
        return false;
    }
    float longest = 0.0f;
    for (FiniteTimeAction* action : actions) {
        longest = std::max(longest, action->getDuration());
    }
    // Sized here as well as at each start, since `stop` indexes it for every part.
    m_finished.assign(actions.size(), false);
    ActionInterval::initWithDuration(longest);
    return true;
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_finished.assign(actions().size(), false);
    const unsigned int run = getRunId();
    for (FiniteTimeAction* action : actions()) {
        action->startWithTarget(target);
        // Starting a part can end or restart this run; the parts after it must then be left alone.
        if (!isRunningSince(run)) {
            return;
        }
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < actions().size(); ++i) {
        if (!m_finished[i]) {
            // Marked before the call, so a nested `stop` from inside the part skips it.
            m_finished[i] = true;
            actions()[i]->stop();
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
    // A part may drop the last reference to this group; the loop still reads its members
    // afterwards.
    retain();
    for (size_t i = 0; i < actions().size(); ++i) {
        if (m_finished[i]) {
            continue;
        }
        FiniteTimeAction* part = actions()[i];
        const float duration = part->getDuration();
        // With parts of 1 and 2 seconds, t = 0.75 means 1.5 seconds elapsed: the first gets 1 and
        // is stopped below, the second gets 0.75. Zero-length parts get 1 without a division, and
        // t = 1 finishes every part whatever the rounding of `elapsed`.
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
    const std::vector<FiniteTimeAction*> copies = copiedActions(false);
    return copies.empty() ? nullptr : create(copies);
}

Spawn* Spawn::reverse() const {
    // The actions run side by side, so their order stays.
    const std::vector<FiniteTimeAction*> reversed = copiedActions(true);
    return reversed.empty() ? nullptr : create(reversed);
}

}  // namespace engine
