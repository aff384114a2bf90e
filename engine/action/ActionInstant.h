#pragma once

#include "engine/action/FiniteTimeAction.h"

namespace engine {

/// An action of no duration: its first step calls update(1) and it is done.
class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;

protected:
    ActionInstant() = default;

private:
    bool m_done = false;
};

}  // namespace engine
