/*
 * Builds a FadeTo fixed at an end opacity of 255; the start value is read from the target when the
 * action starts.
 */
#include "engine/action/FadeIn.h"

#include "engine/action/FadeOut.h"

namespace engine {

FadeIn* FadeIn::create(float duration) {
    auto* action = new FadeIn();
    action->initWithDuration(duration, 255);
    action->autorelease();
    return action;
}

FadeIn* FadeIn::clone() const {
    return FadeIn::create(getDuration());
}

FiniteTimeAction* FadeIn::reverse() const {
    return FadeOut::create(getDuration());
}

}  // namespace engine
