/*
 * Keeps one element per target, found through a map for lookups and a list for stepping order, and
 * drives the actions in it from update(). Adding an action retains and starts it; removing one
 * empties its slot, stops it and drops the reference. Since actions may add or remove others while
 * being stepped, a removal during a pass leaves a null slot or a removed mark, and compact()
 * closes the gaps and frees empty elements once the pass is over. Outside a pass the removing
 * methods compact straight away.
 */
#include "engine/action/ActionManager.h"

#include "engine/action/Action.h"
#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

ActionManager::~ActionManager() {
    removeAllActions();
    compact();
}

ActionManager::Element* ActionManager::findElement(const Node* target) const {
    auto it = m_byTarget.find(target);
    return it == m_byTarget.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    ENGINE_ASSERT(action != nullptr && target != nullptr,
                  "ActionManager::addAction: pass both an action and a target, not null");
    if (action == nullptr || target == nullptr) {
        return;
    }
    // Every target is searched, not just this one, because an action holds a single target and a
    // single progress and so cannot run in two places.
    for (const Element* element : m_elements) {
        if (std::find(element->actions.begin(), element->actions.end(), action) !=
            element->actions.end()) {
            logWarning(
                "ActionManager::addAction: this action is already running; run a clone() instead");
            return;
        }
    }
    Element* element = findElement(target);
    // `paused` counts only for a new or revived element. A live one keeps its own state, so an
    // action added to a paused target waits with the others.
    if (element == nullptr) {
        element = new Element();
        element->target = target;
        element->paused = paused;
        m_elements.push_back(element);
        m_byTarget[target] = element;
    } else if (element->removed) {
        // All its actions were removed earlier in this pass; the target lives on.
        element->removed = false;
        element->paused = paused;
    }
    // The reference and the slot come before startWithTarget(), which may run game code that looks
    // up or removes this very action.
    action->retain();
    element->actions.push_back(action);
    // Run during a pass: its first step waits for the next pass, so every target sees a
    // new action start at the same frame whether it is stepped before or after the one
    // that started it.
    element->addedInPass.push_back(m_updating ? m_pass : 0);
    action->startWithTarget(target);
}

// Empties the slot before calling stop(), so code run from there no longer finds the action and a
// second removal of the slot returns early. The release comes last because it may free the action.
void ActionManager::removeSlot(Element& element, size_t index) {
    Action* action = element.actions[index];
    if (action == nullptr) {
        return;
    }
    element.actions[index] = nullptr;
    action->stop();
    action->release();
}

void ActionManager::removeAllActions() {
    // Removing may compact the element list, so walk a copy of the live targets.
    std::vector<Node*> targets;
    for (const Element* element : m_elements) {
        if (!element->removed) {
            targets.push_back(element->target);
        }
    }
    for (Node* target : targets) {
        removeAllActionsFromTarget(target);
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* element = findElement(target);
    if (element == nullptr) {
        return;
    }
    // Slots are emptied, not erased, so the indexes hold; the size is read again each time to take
    // in actions appended meanwhile.
    for (size_t i = 0; i < element->actions.size(); ++i) {
        removeSlot(*element, i);
    }
    element->removed = true;
    // During a pass update() still holds this element and an index into it, so compacting is left
    // to the end of the pass.
    if (!m_updating) {
        compact();
    }
}

void ActionManager::removeAction(Action* action) {
    if (action == nullptr) {
        return;
    }
    for (Element* element : m_elements) {
        auto it = std::find(element->actions.begin(), element->actions.end(), action);
        if (it != element->actions.end()) {
            removeSlot(*element, static_cast<size_t>(it - element->actions.begin()));
            break;
        }
    }
    if (!m_updating) {
        compact();
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* element = findElement(target);
    if (element == nullptr) {
        return;
    }
    for (size_t i = 0; i < element->actions.size(); ++i) {
        if (element->actions[i] != nullptr && element->actions[i]->getTag() == tag) {
            removeSlot(*element, i);
            break;
        }
    }
    if (!m_updating) {
        compact();
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const Element* element = findElement(target);
    if (element == nullptr) {
        return nullptr;
    }
    for (Action* action : element->actions) {
        if (action != nullptr && action->getTag() == tag) {
            return action;
        }
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Element* element = findElement(target);
    if (element == nullptr) {
        return 0;
    }
    // Null slots are left out, so a count taken during a pass already reflects the removals made
    // in it.
    return static_cast<size_t>(
        std::count_if(element->actions.begin(), element->actions.end(),
                      [](const Action* action) { return action != nullptr; }));
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t count = 0;
    for (const Element* element : m_elements) {
        count += getNumberOfRunningActionsInTarget(element->target);
    }
    return count;
}

// A target without an element is not remembered as paused; its first action takes its state from
// addAction().
void ActionManager::pauseTarget(Node* target) {
    if (Element* element = findElement(target)) {
        element->paused = true;
    }
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* element = findElement(target)) {
        element->paused = false;
    }
}

bool ActionManager::isTargetPaused(const Node* target) const {
    const Element* element = findElement(target);
    return element != nullptr && element->paused;
}

void ActionManager::update(float dt) {
    ENGINE_ASSERT(!m_updating,
                  "ActionManager::update: called from an action's step; only the scheduler "
                  "steps the manager");
    if (m_updating) {
        return;
    }
    // Passes count from 1, so the 0 stored for actions added outside a pass never matches. One
    // added during pass 7 stores 7, is skipped there and first steps in pass 8.
    ++m_pass;
    m_updating = true;
    // Index loops: steps may append targets and actions. Elements are never freed during
    // the pass, only marked, so the pointers stay good.
    for (size_t e = 0; e < m_elements.size(); ++e) {
        Element* element = m_elements[e];
        if (element->removed || element->paused) {
            continue;
        }
        Node* target = element->target;
        target->retain();
        for (size_t i = 0; i < element->actions.size(); ++i) {
            // Checked before each action, since the one just stepped may have paused the target or
            // removed all its actions.
            if (element->removed || element->paused) {
                break;
            }
            Action* action = element->actions[i];
            if (action == nullptr || element->addedInPass[i] == m_pass) {
                continue;
            }
            // The step may remove the action and drop the manager's reference; this one keeps it
            // alive for the isDone() call below.
            action->retain();
            action->step(dt);
            // An action removed during its own step has left its slot null, and must not be
            // stopped and released again here.
            if (element->actions[i] == action && action->isDone()) {
                removeSlot(*element, i);
            }
            action->release();
        }
        // The last reference may go here (a node removed by its own action); its
        // destructor then removes its element, which compact() frees below.
        target->release();
    }
    m_updating = false;
    compact();
}

// Slides live actions down over the null slots, keeping their order and moving both arrays
// together: actions [A, null, B] with passes [0, 0, 5] become [A, B] with [0, 5]. Must not run
// during a pass, as it moves slots and deletes elements.
void ActionManager::compact() {
    auto keep = m_elements.begin();
    for (Element* element : m_elements) {
        size_t out = 0;
        for (size_t i = 0; i < element->actions.size(); ++i) {
            if (element->actions[i] != nullptr) {
                element->actions[out] = element->actions[i];
                element->addedInPass[out] = element->addedInPass[i];
                ++out;
            }
        }
        element->actions.resize(out);
        element->addedInPass.resize(out);
        if (out == 0) {
            // The target serves only as a map key here and is not dereferenced, as the node may
            // already be gone.
            auto it = m_byTarget.find(element->target);
            if (it != m_byTarget.end() && it->second == element) {
                m_byTarget.erase(it);
            }
            delete element;
        } else {
            element->removed = false;
            *keep++ = element;
        }
    }
    m_elements.erase(keep, m_elements.end());
}

}  // namespace engine
