#pragma once

#include "engine/action/FadeTo.h"

namespace engine {

/// Fades the target to transparent (0) over `duration` seconds, from its current opacity.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);

    FadeOut* clone() const override;
    FiniteTimeAction* reverse() const override;

protected:
    FadeOut() = default;
};

}  // namespace engine
