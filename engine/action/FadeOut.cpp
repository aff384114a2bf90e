/*
 * Builds a FadeTo fixed at an end opacity of 0, and its reverse fades to 255, not to the opacity
 * it started from.
 */
#include "engine/action/FadeOut.h"

#include "engine/action/FadeIn.h"

namespace engine {

FadeOut* FadeOut::create(float duration) {
    auto* action = new FadeOut();
    action->initWithDuration(duration, 0);
    action->autorelease();
    return action;
}

FadeOut* FadeOut::clone() const {
    return FadeOut::create(getDuration());
}

FiniteTimeAction* FadeOut::reverse() const {
    return FadeIn::create(getDuration());
}

}  // namespace engine
