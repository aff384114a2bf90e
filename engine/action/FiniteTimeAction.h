#pragma once

#include "engine/action/Action.h"

namespace engine {

/// An action with a duration in seconds (0 for an instant one).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return m_duration; }
    void setDuration(float seconds) { m_duration = seconds; }

    /// The action played backwards, not started; null when it has no reverse.
    virtual FiniteTimeAction* reverse() const;
    FiniteTimeAction* clone() const override;

protected:
    FiniteTimeAction() = default;

private:
    float m_duration = 0.0f;
};

}  // namespace engine
