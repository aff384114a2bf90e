#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

/// Something that changes a node over time, stepped once a frame by the ActionManager.
///
/// Contract for subclasses: startWithTarget() runs before the first step; step(dt) advances
/// by `dt` seconds; update(t) applies the state at progress t (0 to 1, interval actions);
/// stop() runs once when the action ends or is removed, and clears the target. Any of
/// these may call into game code that stops every action of the target, runs new ones or
/// removes the node: an action must not touch its target after such a call without
/// checking getTarget() again, and a composite must not go on stepping its parts once it
/// has been stopped (see isRunningSince()).
class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    ~Action() override;

    /// True when the action has finished and can be removed.
    virtual bool isDone() const;
    /// Binds the action to `target` and resets its progress.
    virtual void startWithTarget(Node* target);
    /// Ends the action: clears the target. Safe to call more than once.
    virtual void stop();
    /// Advances by `dt` seconds.
    virtual void step(float dt);
    /// Applies progress `t`, 0 (start) to 1 (end).
    virtual void update(float t);

    /// A fresh copy, not started; null when the action cannot be copied.
    virtual Action* clone() const;

    Node* getTarget() const { return m_target; }
    /// The node the action was started on (kept after stop()).
    Node* getOriginalTarget() const { return m_originalTarget; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    /// A number that changes on every start and stop: a composite that saw `run` before
    /// calling a part checks it afterwards to learn whether it was stopped or restarted.
    unsigned int getRunId() const { return m_runId; }
    bool isRunningSince(unsigned int run) const { return m_runId == run && m_target != nullptr; }

protected:
    Action() = default;

private:
    Node* m_target = nullptr;
    Node* m_originalTarget = nullptr;
    int m_tag = INVALID_TAG;
    unsigned int m_runId = 0;
};

}  // namespace engine
