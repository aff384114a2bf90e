/*
 * Makes keyboard listeners that start out autoreleased, so a holder must retain one to keep it,
 * and accepts either call-back alone.
 */
#include "engine/input/EventListenerKeyboard.h"

namespace engine {

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* listener = new EventListenerKeyboard();
    listener->autorelease();
    return listener;
}

bool EventListenerKeyboard::checkAvailable() const {
    return static_cast<bool>(onKeyPressed) || static_cast<bool>(onKeyReleased);
}

}  // namespace engine
