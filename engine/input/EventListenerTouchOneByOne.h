#pragma once

#include "engine/input/EventListener.h"

#include <functional>
#include <set>

namespace engine {

class Event;
class Touch;

/// A single-touch listener. onTouchBegan decides: returning true claims the touch, and
/// only a claiming listener hears that touch's moved, ended and cancelled phases. With
/// swallowing on, a claimed touch is kept from every listener after this one.
/// Call-backs may remove listeners, nodes or replace the scene.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { m_swallowTouches = swallow; }
    bool isSwallowTouches() const { return m_swallowTouches; }

    /// Needs onTouchBegan.
    bool checkAvailable() const override;

    /// True when this listener claimed touch `id`.
    bool hasClaimed(int id) const { return m_claimed.count(id) != 0; }

protected:
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}

private:
    friend class EventDispatcher;

    bool m_swallowTouches = false;
    std::set<int> m_claimed;
};

}  // namespace engine
