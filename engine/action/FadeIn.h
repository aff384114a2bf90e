#pragma once

#include "engine/action/FadeTo.h"

namespace engine {

/// Fades the target to opaque (255) over `duration` seconds, from its current opacity.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);

    FadeIn* clone() const override;
    FiniteTimeAction* reverse() const override;

protected:
    FadeIn() = default;
};

}  // namespace engine
