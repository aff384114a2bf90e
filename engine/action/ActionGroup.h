#pragma once

#include "engine/action/ActionInterval.h"

#include <vector>

namespace engine {

/// What Sequence and Spawn share: a list of actions that the group holds a reference to
/// and runs on the group's own target. The two differ only in how they run the list.
class ActionGroup : public ActionInterval {
public:
    ~ActionGroup() override;

protected:
    ActionGroup() = default;

    /// Takes a reference to every action of `actions`. An empty list, or one that holds a
    /// null, is refused with a log line naming `kind` and leaves the group empty.
    bool adoptActions(const std::vector<FiniteTimeAction*>& actions, const char* kind);

    /// A clone (or, with `reversed`, the reverse) of every action, in list order, for a
    /// group of the same kind to be made from; empty when one of them cannot be copied.
    std::vector<FiniteTimeAction*> copiedActions(bool reversed) const;

    const std::vector<FiniteTimeAction*>& actions() const { return m_actions; }

private:
    std::vector<FiniteTimeAction*> m_actions;
};

}  // namespace engine
