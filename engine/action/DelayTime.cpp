/*
 * Lets a stretch of time pass without touching the target: `update` is empty, so the base
 * interval's clock does all the work.
 */
#include "engine/action/DelayTime.h"

namespace engine {

DelayTime* DelayTime::create(float duration) {
    auto* action = new DelayTime();
    action->initWithDuration(duration);
    action->autorelease();
    return action;
}

void DelayTime::update(float) {}

DelayTime* DelayTime::clone() const {
    return DelayTime::create(getDuration());
}

DelayTime* DelayTime::reverse() const {
    return DelayTime::create(getDuration());
}

}  // namespace engine
