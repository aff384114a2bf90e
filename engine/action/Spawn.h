#pragma once

#include "engine/action/ActionGroup.h"

#include <vector>

namespace engine {

/// Runs its actions at the same time; its duration is the longest one's. Each action ends
/// (and is stopped) at its own duration.
class Spawn : public ActionGroup {
public:
    /// A spawn of the null-terminated list; null when the list is empty.
    static Spawn* create(FiniteTimeAction* action, ...);
    /// A spawn of `actions`; null when empty or when one is null.
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);

    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Spawn* clone() const override;
    Spawn* reverse() const override;

protected:
    Spawn() = default;

private:
    std::vector<bool> m_finished;
};

}  // namespace engine
