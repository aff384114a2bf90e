#pragma once

#include "engine/base/InputEvent.h"
#include "engine/base/KeyCode.h"
#include "engine/base/Vec2.h"

#include <cstddef>
#include <functional>
#include <map>
#include <vector>

namespace engine {

class Event;
class EventListener;
class EventListenerTouchOneByOne;
class Node;
class Scene;
class Touch;

/// Hands touches and keys to listeners. Order: fixed-priority listeners below 0 (lowest
/// first), then node-bound listeners front-most node first (the reverse of drawing order;
/// several on one node in the order they were added), then fixed priorities above 0.
/// A node-bound listener is heard only while its node is in the running scene and not
/// paused. Listeners may be added or removed from inside a call-back: removed ones are
/// not called again, added ones hear the next event. Main thread only.
class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();

    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    /// Registers `listener` (retained) for `node`; it goes when the node is destroyed.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    /// Registers `listener` (retained) at `priority` (not 0; lower is heard first).
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    /// Removes every listener bound to `node` (not to its children).
    void removeEventListenersForTarget(Node* node);
    void removeAllEventListeners();
    size_t getListenerCount() const;

    /// Where node-bound listeners are looked for: `source` gives the running scene (the
    /// Director sets it). Without one, or while it gives null, only fixed-priority
    /// listeners are heard.
    void setRunningSceneSource(std::function<Scene*()> source);

    /// While disabled no event reaches a listener (touches in flight are dropped).
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }

    /// Hands one raw event (touch location already in design points in `location`).
    void dispatchTouch(InputEvent::Kind phase, int touchId, float designX, float designY,
                       float pixelX, float pixelY);
    void dispatchKey(KeyCode key, bool pressed);

private:
    std::vector<EventListener*> listenersInOrder(int type) const;
    /// The touch `touchId` at its new place: made on a begin (forgetting an old one left
    /// without an end), moved otherwise; null for a move or an end that nothing began.
    Touch* placeTouch(InputEvent::Kind phase, int touchId, const Vec2& location,
                      const Vec2& inView);
    /// Hands `touch` in `phase` to `listener`; true when the listener swallows it.
    bool offerTouch(EventListenerTouchOneByOne& listener, InputEvent::Kind phase, Touch* touch,
                    Event& event);
    /// Forgets `touch` once its end has been heard.
    void forgetTouch(int touchId, Touch* touch);
    void unregister(EventListener* listener);
    void purgeRemoved();
    void dropTouches();

    std::vector<EventListener*> m_listeners;
    std::map<int, Touch*> m_touches;
    std::function<Scene*()> m_runningScene;
    unsigned int m_nextOrder = 0;
    int m_dispatching = 0;
    bool m_enabled = true;
};

}  // namespace engine
