#pragma once

#include "engine/action/FiniteTimeAction.h"

namespace engine {

/// An action that runs for a duration. A custom action derives from it and overrides
/// update(float t), which gets the elapsed fraction t from 0 to 1; every frame step calls
/// update once, and the last step calls it with exactly 1. A duration of 0 ends on the
/// first step with update(1). update(t) may stop the target's actions (this one included),
/// start others or remove the node; it must then return without touching the target.
/// Override startWithTarget (calling the base first) to capture starting values.
class ActionInterval : public FiniteTimeAction {
public:
    /// Sets the duration (negative counts as 0); returns true.
    bool initWithDuration(float seconds);

    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;

    /// Seconds run since the start.
    float getElapsed() const { return m_elapsed; }

protected:
    ActionInterval() = default;

private:
    float m_elapsed = 0.0f;
    bool m_started = false;
};

}  // namespace engine
