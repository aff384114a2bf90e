#pragma once

#include "engine/action/ActionInterval.h"

#include <cstdint>

namespace engine {

/// Changes the target's opacity to `opacity` (0 to 255) over `duration` seconds.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);

    bool initWithDuration(float duration, uint8_t opacity);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    FadeTo* clone() const override;

protected:
    FadeTo() = default;

    uint8_t m_fromOpacity = 255;
    uint8_t m_toOpacity = 255;
};

}  // namespace engine
