#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/base/Vec2.h"

namespace engine {

/// Moves the target by `delta` design points over `duration` seconds, at constant speed,
/// on top of any other motion of the target (two moves by run side by side add up).
/// Every step calls the target's setPosition(float, float).
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);

    bool initWithDuration(float duration, const Vec2& delta);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* clone() const override;
    MoveBy* reverse() const override;

protected:
    MoveBy() = default;

    Vec2 m_delta;
    Vec2 m_startPosition;
    Vec2 m_previousPosition;
};

}  // namespace engine
