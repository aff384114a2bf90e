/*
 * Keeps one inner action running round after round by stopping and restarting it whenever it
 * reports done. Start, stop and step are passed on to the inner action, and the wrapper itself has
 * zero duration. A successful initWithAction must come before them, since they use the inner
 * action unchecked.
 */
#include "engine/action/RepeatForever.h"

#include "engine/base/Log.h"

namespace engine {

RepeatForever* RepeatForever::create(ActionInterval* action) {
    auto* repeat = new RepeatForever();
    return autoreleasedIfInitialised(repeat, repeat->initWithAction(action));
}

RepeatForever::~RepeatForever() {
    if (m_inner != nullptr) {
        m_inner->release();
    }
}

bool RepeatForever::initWithAction(ActionInterval* action) {
    if (action == nullptr) {
        logWarning("RepeatForever::create: null action");
        return false;
    }
    action->retain();
    m_inner = action;
    ActionInterval::initWithDuration(0.0f);
    return true;
}

bool RepeatForever::isDone() const {
    return false;
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void RepeatForever::stop() {
    m_inner->stop();
    ActionInterval::stop();
}

void RepeatForever::step(float dt) {
    Node* target = getTarget();
    if (target == nullptr) {
        return;
    }
    // The run id shows, after each call into the inner action, whether that call stopped or
    // restarted us; the retain keeps us alive for that check.
    const unsigned int run = getRunId();
    retain();
    m_inner->step(dt);
    // Carry the time past the end of a round into the next one. A round of zero length
    // restarts once a frame at most, or it would spin for ever.
    while (isRunningSince(run) && m_inner->isDone()) {
        // A round of 0.5 s that has reached 0.6 s hands 0.1 s to the next.
        const float overshoot = m_inner->getElapsed() - m_inner->getDuration();
        m_inner->stop();
        m_inner->startWithTarget(target);
        if (!isRunningSince(run) || m_inner->getDuration() <= 0.0f || overshoot <= 0.0f) {
            break;
        }
        m_inner->step(overshoot);
    }
    release();
}

RepeatForever* RepeatForever::clone() const {
    auto* copy = dynamic_cast<ActionInterval*>(m_inner->clone());
    return copy == nullptr ? nullptr : RepeatForever::create(copy);
}

}  // namespace engine
