#include "engine/action/ActionInterval.h"

#include <algorithm>

namespace engine {

bool ActionInterval::initWithDuration(float seconds) {
    setDuration(std::max(0.0f, seconds));
    m_elapsed = 0.0f;
    m_started = false;
    return true;
}

bool ActionInterval::isDone() const {
    return m_started && m_elapsed >= getDuration();
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_elapsed = 0.0f;
    m_started = false;
}

void ActionInterval::step(float dt) {
    m_started = true;
    m_elapsed += std::max(0.0f, dt);
    const float duration = getDuration();
    // The last step gets exactly 1 so end values are exact, whatever the frame times were.
    const float t = duration <= 0.0f ? 1.0f : std::min(1.0f, m_elapsed / duration);
    update(t);
}

}  // namespace engine
