/*
 * Declares an interval action that keeps a start and an end scale for each axis.
 */
#pragma once

#include "engine/action/ActionInterval.h"

namespace engine {

/// Scales the target to (scaleX, scaleY) over `duration` seconds.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);

    bool initWithDuration(float duration, float scaleX, float scaleY);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override;

protected:
    ScaleTo() = default;

private:
    // Overwritten from the target at each start with a non-null target; the end values below stay
    // as given, which lets the action run again.
    float m_startScaleX = 1.0f;
    float m_startScaleY = 1.0f;
    float m_endScaleX = 1.0f;
    float m_endScaleY = 1.0f;
};

}  // namespace engine
