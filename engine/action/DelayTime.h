#pragma once

#include "engine/action/ActionInterval.h"

namespace engine {

/// Does nothing for `duration` seconds (a pause inside a sequence).
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);

    void update(float t) override;
    DelayTime* clone() const override;
    DelayTime* reverse() const override;

protected:
    DelayTime() = default;
};

}  // namespace engine
