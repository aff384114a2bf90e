#pragma once

#include "engine/action/ActionGroup.h"

#include <vector>

namespace engine {

/// Runs its actions one after the other; its duration is their sum. Time left over when
/// one ends goes to the next in the same step, so zero-length actions (call-backs, moves
/// of no distance) run at once. If an action stops the sequence (say, a call-back stops
/// all actions of the target), the rest is not run.
class Sequence : public ActionGroup {
public:
    /// A sequence of the null-terminated list; null when the list is empty.
    static Sequence* create(FiniteTimeAction* action, ...);
    /// A sequence of `actions`; null when empty or when one is null.
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);

    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Sequence* clone() const override;
    Sequence* reverse() const override;

protected:
    Sequence() = default;

private:
    std::vector<float> m_ends;
    size_t m_current = 0;
    bool m_currentStarted = false;
};

}  // namespace engine
