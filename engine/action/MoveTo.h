#pragma once

#include "engine/action/MoveBy.h"

namespace engine {

/// Moves the target to `position` over `duration` seconds, from wherever it is when the
/// action starts. Every step calls the target's setPosition(float, float); a move of zero
/// duration ends on its first step.
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);

    bool initWithDuration(float duration, const Vec2& position);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveTo* clone() const override;
    /// A move-to has no reverse: null.
    MoveTo* reverse() const override;

    const Vec2& getEndPosition() const { return m_endPosition; }

protected:
    MoveTo() = default;

private:
    Vec2 m_endPosition;
};

}  // namespace engine
