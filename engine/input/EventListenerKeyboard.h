#pragma once

#include "engine/base/KeyCode.h"
#include "engine/input/EventListener.h"

#include <functional>

namespace engine {

class Event;

/// Hears key presses and releases. Either call-back may be empty.
class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

    /// Needs one of the two call-backs.
    bool checkAvailable() const override;

protected:
    EventListenerKeyboard() : EventListener(Type::Keyboard) {}
};

}  // namespace engine
