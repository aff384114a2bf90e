/*
 * Makes autoreleased single-touch listeners and treats one as usable only with onTouchBegan, whose
 * answer decides every claim.
 */
#include "engine/input/EventListenerTouchOneByOne.h"

namespace engine {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* listener = new EventListenerTouchOneByOne();
    listener->autorelease();
    return listener;
}

bool EventListenerTouchOneByOne::checkAvailable() const {
    return static_cast<bool>(onTouchBegan);
}

}  // namespace engine
