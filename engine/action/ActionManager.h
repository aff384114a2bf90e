#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

/// Steps every running action once a frame, targets in the order they first got an action,
/// each target's actions in the order they were run.
///
/// Safe stepping: while an action steps it may stop every action of its own or any other
/// target, run new actions, or remove (and free) nodes. Nothing is freed while in use: the
/// action and its target are held for the length of the step. A removed action is never
/// stepped again; an action run during a frame's pass has its first step in the next
/// frame, whichever target it is on, so no target gets a step twice or misses one.
/// Main thread only.
class ActionManager {
public:
    ActionManager() = default;
    ~ActionManager();

    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    /// Starts `action` on `target`; `paused` holds it until resumeTarget(target).
    void addAction(Action* action, Node* target, bool paused);
    /// Stops and removes every action of every target.
    void removeAllActions();
    /// Stops and removes every action of `target`.
    void removeAllActionsFromTarget(Node* target);
    /// Stops and removes `action`.
    void removeAction(Action* action);
    /// Stops and removes the first action of `target` tagged `tag`.
    void removeActionByTag(int tag, Node* target);
    /// The first running action of `target` tagged `tag`, or null.
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    /// Number of actions over all targets.
    size_t getNumberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    /// Steps every unpaused action by `dt` seconds.
    void update(float dt);

private:
    struct Element {
        Node* target = nullptr;
        std::vector<Action*> actions;  // null where an action was removed mid-pass
        std::vector<unsigned long long> addedInPass;
        bool paused = false;
        bool removed = false;
    };

    Element* findElement(const Node* target) const;
    void removeSlot(Element& element, size_t index);
    void compact();

    std::vector<Element*> m_elements;
    std::unordered_map<const Node*, Element*> m_byTarget;
    unsigned long long m_pass = 0;
    bool m_updating = false;
};

}  // namespace engine
