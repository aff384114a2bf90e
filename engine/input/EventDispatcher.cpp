/*
 * Keeps the registered listeners and the touches in progress, and turns each touch phase or key
 * into calls on the listeners, fixed priorities below 0 first, then scene nodes from front to
 * back, then priorities above 0. Both dispatch methods work on a retained snapshot from
 * listenersInOrder, so handlers may add or remove listeners meanwhile. Removal only clears
 * m_registered; purgeRemoved drops the entries once m_dispatching is back to 0. A touch goes
 * through placeTouch, offerTouch and, at its end, forgetTouch, and a listener that accepted the
 * begin holds a claim that brings it the later phases.
 */
#include "engine/input/EventDispatcher.h"

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/input/Event.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <unordered_map>

namespace engine {
namespace {

// Drawing order of every node in the running scene, the same walk as Node::visit.
void numberInDrawingOrder(Node* node, std::unordered_map<const Node*, size_t>& order) {
    // Counts on the children being sorted by local z-order, as the first loop stops at the first
    // child not below 0. A node with children at -1, 0 and 2 gives them 0, 2 and 3 and takes 1
    // itself.
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        numberInDrawingOrder(children[i], order);
    }
    // The right side is evaluated before the node is inserted, so the first node drawn gets 0.
    order[node] = order.size();
    for (; i < children.size(); ++i) {
        numberInDrawingOrder(children[i], order);
    }
}

}  // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() {
    // Zeroed so that removeAllEventListeners purges at once; with a dispatch still counted, the
    // listeners would keep their references.
    m_dispatching = 0;
    removeAllEventListeners();
    dropTouches();
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    ENGINE_ASSERT(listener != nullptr && node != nullptr,
                  "EventDispatcher::addEventListenerWithSceneGraphPriority: pass both the listener "
                  "and its node, not null");
    ENGINE_ASSERT(listener == nullptr || !listener->m_registered,
                  "EventDispatcher: this listener is registered already; make a new one for each "
                  "node");
    // Tested again after the assertions, so that a refused listener changes nothing here even if
    // an assertion lets the program go on.
    if (listener == nullptr || node == nullptr || listener->m_registered) {
        logWarning("EventDispatcher: listener refused (null, or registered already)");
        return;
    }
    // The reference taken here is given back by purgeRemoved. None is taken on the node.
    listener->retain();
    listener->m_node = node;
    listener->m_fixedPriority = 0;
    listener->m_orderOfAdding = ++m_nextOrder;
    listener->m_registered = true;
    m_listeners.push_back(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    ENGINE_ASSERT(listener != nullptr,
                  "EventDispatcher::addEventListenerWithFixedPriority: pass a listener, not null");
    ENGINE_ASSERT(listener == nullptr || !listener->m_registered,
                  "EventDispatcher: this listener is registered already; make a new one");
    ENGINE_ASSERT(priority != 0,
                  "EventDispatcher::addEventListenerWithFixedPriority: priority 0 belongs to "
                  "scene-graph listeners; pass another");
    if (listener == nullptr || listener->m_registered || priority == 0) {
        logWarning("EventDispatcher: listener refused (null, registered already, or priority 0)");
        return;
    }
    listener->retain();
    // A null node is what marks a fixed-priority listener in listenersInOrder.
    listener->m_node = nullptr;
    listener->m_fixedPriority = priority;
    listener->m_orderOfAdding = ++m_nextOrder;
    listener->m_registered = true;
    m_listeners.push_back(listener);
}

// Outside a dispatch this may release the last reference, so the caller must not use the listener
// afterwards. During one, the flag alone keeps it from being called again.
void EventDispatcher::unregister(EventListener* listener) {
    listener->m_registered = false;
    if (m_dispatching == 0) {
        purgeRemoved();
    }
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (listener == nullptr || !listener->m_registered) {
        return;
    }
    // A listener may be registered with another dispatcher; the flag alone does not tell, so the
    // list is searched.
    if (std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end()) {
        unregister(listener);
    }
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    if (node == nullptr) {
        return;
    }
    // The listeners are only flagged in the loop and purged after it, because purging changes the
    // list being walked.
    bool any = false;
    for (EventListener* listener : m_listeners) {
        if (listener->m_registered && listener->m_node == node) {
            listener->m_registered = false;
            any = true;
        }
    }
    if (any && m_dispatching == 0) {
        purgeRemoved();
    }
}

void EventDispatcher::removeAllEventListeners() {
    for (EventListener* listener : m_listeners) {
        listener->m_registered = false;
    }
    if (m_dispatching == 0) {
        purgeRemoved();
    }
}

// The removed listeners leave m_listeners before any is released: a release can destroy a listener
// and what its handlers captured, and code run by that must not find a half-changed list.
void EventDispatcher::purgeRemoved() {
    std::vector<EventListener*> removed;
    auto keep = std::stable_partition(m_listeners.begin(), m_listeners.end(),
                                      [](const EventListener* l) { return l->m_registered; });
    removed.assign(keep, m_listeners.end());
    m_listeners.erase(keep, m_listeners.end());
    for (EventListener* listener : removed) {
        listener->m_node = nullptr;
        listener->release();
    }
}

// Counts flags instead of taking the list's size, since listeners removed during a dispatch stay
// in the list until it ends.
size_t EventDispatcher::getListenerCount() const {
    return static_cast<size_t>(
        std::count_if(m_listeners.begin(), m_listeners.end(),
                      [](const EventListener* l) { return l->m_registered; }));
}

void EventDispatcher::setRunningSceneSource(std::function<Scene*()> source) {
    m_runningScene = std::move(source);
}

void EventDispatcher::setEnabled(bool enabled) {
    // Touches in progress are forgotten without a cancel call. After enabling again, their moves
    // and ends find no touch in placeTouch and go nowhere; a finger must begin anew.
    if (!enabled) {
        dropTouches();
    }
    m_enabled = enabled;
}

void EventDispatcher::dropTouches() {
    for (auto& entry : m_touches) {
        entry.second->release();
    }
    m_touches.clear();
    // Claims go together with the touches, or a later touch with the same id could reach a
    // listener that never accepted it.
    for (EventListener* listener : m_listeners) {
        if (listener->getType() == EventListener::Type::TouchOneByOne) {
            static_cast<EventListenerTouchOneByOne*>(listener)->m_claimed.clear();
        }
    }
}

std::vector<EventListener*> EventDispatcher::listenersInOrder(int type) const {
    std::unordered_map<const Node*, size_t> order;
    // Without a source or a running scene the order stays empty, so node listeners drop out below
    // and fixed-priority ones are still called.
    Scene* scene = m_runningScene ? m_runningScene() : nullptr;
    if (scene != nullptr) {
        numberInDrawingOrder(scene, order);
    }
    struct Entry {
        EventListener* listener;
        int group;  // 0: fixed below 0, 1: scene graph, 2: fixed above 0
        long long key;
    };
    std::vector<Entry> entries;
    for (EventListener* listener : m_listeners) {
        if (static_cast<int>(listener->getType()) != type || !listener->m_registered ||
            !listener->isEnabled() || !listener->checkAvailable()) {
            continue;
        }
        // The drawing number is negated to sort front to back: nodes drawn as 0, 1 and 2 get keys
        // 0, -1 and -2, so the one drawn last comes first.
        if (listener->m_node != nullptr) {
            Node* node = listener->m_node;
            auto it = order.find(node);
            if (!node->isRunning() || it == order.end()) {
                continue;  // not in the running scene
            }
            // Front-most first: the node drawn last is asked first.
            entries.push_back({listener, 1, -static_cast<long long>(it->second)});
        } else {
            // Fixed listeners sort by their own number on either side of the scene graph: -5 comes
            // before every node, then 3 and 10 follow the nodes in that order.
            entries.push_back(
                {listener, listener->m_fixedPriority < 0 ? 0 : 2, listener->m_fixedPriority});
        }
    }
    // Listeners with equal keys, such as two on one node, are called in the order they were added.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.group != b.group) {
            return a.group < b.group;
        }
        if (a.key != b.key) {
            return a.key < b.key;
        }
        return a.listener->m_orderOfAdding < b.listener->m_orderOfAdding;
    });
    std::vector<EventListener*> result;
    result.reserve(entries.size());
    for (const Entry& entry : entries) {
        result.push_back(entry.listener);
    }
    return result;
}

// Finds or makes the Touch for a finger: a begin makes a new one, other phases move the one known.
// Null means there is nothing to dispatch.
Touch* EventDispatcher::placeTouch(InputEvent::Kind phase, int touchId, const Vec2& location,
                                   const Vec2& inView) {
    auto found = m_touches.find(touchId);
    if (phase != InputEvent::Kind::TouchBegan) {
        if (found == m_touches.end()) {
            return nullptr;  // a move or an end with no begin: nobody is waiting for it
        }
        found->second->moveTo(location, inView);
        return found->second;
    }
    if (found != m_touches.end()) {
        // A begin without an end for the same finger: forget the old touch's claims.
        found->second->release();
        m_touches.erase(found);
    }
    // Runs on every begin, even with no old touch found, so that no claim on this id outlives the
    // touch it was made for.
    for (EventListener* listener : m_listeners) {
        if (listener->getType() == EventListener::Type::TouchOneByOne) {
            static_cast<EventListenerTouchOneByOne*>(listener)->m_claimed.erase(touchId);
        }
    }
    // The map keeps the reference that comes with new; forgetTouch, dropTouches or another begin
    // with this id releases it.
    auto* touch = new Touch();
    touch->setTouchInfo(touchId, location, inView);
    m_touches[touchId] = touch;
    return touch;
}

// Offers one phase to one listener and returns true when those behind it must not see it. A begin
// goes to the listener as a question, while later phases reach it only if it claimed the touch.
bool EventDispatcher::offerTouch(EventListenerTouchOneByOne& listener, InputEvent::Kind phase,
                                 Touch* touch, Event& event) {
    const int touchId = touch->getId();
    Node* node = listener.m_node;
    if (node != nullptr) {
        node->retain();  // a handler may remove its own node
    }
    event.setCurrentTarget(node);
    bool swallowed = false;
    if (phase == InputEvent::Kind::TouchBegan) {
        if (listener.onTouchBegan(touch, &event)) {
            // The handler may have removed its own listener; then no claim is recorded, though the
            // begin can still be swallowed.
            if (listener.m_registered) {
                listener.m_claimed.insert(touchId);
            }
            swallowed = listener.m_swallowTouches;
        }
    } else if (listener.hasClaimed(touchId)) {
        switch (phase) {
        case InputEvent::Kind::TouchMoved:
            if (listener.onTouchMoved) {
                listener.onTouchMoved(touch, &event);
            }
            break;
        case InputEvent::Kind::TouchEnded:
            // The claim ends before the handler runs, so whatever the handler starts finds this
            // touch already given up.
            listener.m_claimed.erase(touchId);
            if (listener.onTouchEnded) {
                listener.onTouchEnded(touch, &event);
            }
            break;
        // Takes every phase that is not a move or an end as a cancel.
        default:
            listener.m_claimed.erase(touchId);
            if (listener.onTouchCancelled) {
                listener.onTouchCancelled(touch, &event);
            }
            break;
        }
        // Read after the handler, so a change it makes to the setting counts for this very event.
        swallowed = listener.m_swallowTouches;
    }
    if (node != nullptr) {
        node->release();
    }
    return swallowed;
}

void EventDispatcher::forgetTouch(int touchId, Touch* touch) {
    auto it = m_touches.find(touchId);
    // A handler may have dropped the touch or begun another with the same id, so the pointer is
    // compared too. The caller's own reference keeps the old address from being reused meanwhile.
    if (it != m_touches.end() && it->second == touch) {
        it->second->release();
        m_touches.erase(it);
    }
}

void EventDispatcher::dispatchTouch(InputEvent::Kind phase, int touchId, float designX,
                                    float designY, float pixelX, float pixelY) {
    if (!m_enabled) {
        return;
    }
    Touch* touch = placeTouch(phase, touchId, Vec2(designX, designY), Vec2(pixelX, pixelY));
    if (touch == nullptr) {
        return;
    }
    // Keeps the touch alive to the end of this call even if a handler disables the dispatcher,
    // which releases the map's reference.
    touch->retain();
    // A count, not a flag, because a handler may dispatch again; the inner call must not purge
    // while the outer one is running.
    ++m_dispatching;
    // Fixed before the first handler runs: a listener added by a handler does not get this event.
    const std::vector<EventListener*> listeners =
        listenersInOrder(static_cast<int>(EventListener::Type::TouchOneByOne));
    for (EventListener* listener : listeners) {
        listener->retain();
    }
    Event event(Event::Type::Touch);
    for (EventListener* base : listeners) {
        auto* listener = static_cast<EventListenerTouchOneByOne*>(base);
        // Catches a listener removed by an earlier handler, as it is still in the snapshot.
        if (!listener->m_registered || event.isStopped()) {
            continue;
        }
        // Swallowing also covers moves and ends: a claimant in front that swallows keeps the phase
        // from another claimant behind it.
        if (offerTouch(*listener, phase, touch, event)) {
            break;
        }
    }
    for (EventListener* listener : listeners) {
        listener->release();
    }
    --m_dispatching;
    // Done after the handlers, so that the touch is still in the map while they hear of its end.
    if (phase == InputEvent::Kind::TouchEnded || phase == InputEvent::Kind::TouchCancelled) {
        forgetTouch(touchId, touch);
    }
    touch->release();
    if (m_dispatching == 0) {
        purgeRemoved();
    }
}

// Keys have no claims and no swallowing: each listener in the snapshot is called in turn until one
// stops the event. A release reaches listeners that never saw the press.
void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
    if (!m_enabled) {
        return;
    }
    ++m_dispatching;
    const std::vector<EventListener*> listeners =
        listenersInOrder(static_cast<int>(EventListener::Type::Keyboard));
    for (EventListener* listener : listeners) {
        listener->retain();
    }
    Event event(Event::Type::Keyboard);
    for (EventListener* base : listeners) {
        auto* listener = static_cast<EventListenerKeyboard*>(base);
        if (!listener->m_registered || event.isStopped()) {
            continue;
        }
        Node* node = listener->m_node;
        if (node != nullptr) {
            // The handler may remove its node, which is still the event's current target until the
            // handler returns.
            node->retain();
        }
        event.setCurrentTarget(node);
        // Refers to the handler inside the listener without copying it; the snapshot's reference
        // keeps the listener alive during the call.
        const auto& handler = pressed ? listener->onKeyPressed : listener->onKeyReleased;
        if (handler) {
            handler(key, &event);
        }
        if (node != nullptr) {
            node->release();
        }
    }
    for (EventListener* listener : listeners) {
        listener->release();
    }
    --m_dispatching;
    // Listeners removed by the handlers are dropped here, by the outermost dispatch only.
    if (m_dispatching == 0) {
        purgeRemoved();
    }
}

}  // namespace engine
