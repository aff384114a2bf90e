#pragma once

#include "engine/action/ActionInterval.h"

/// Counts a label's text from one integer to another over its duration, each step written
/// with thousands separators. Does nothing on a target that shows no text.
class ScrollingNumberAction : public engine::ActionInterval {
public:
    /// Counts from `from` to `to` over `duration` seconds; autoreleased.
    static ScrollingNumberAction* create(int from, int to, float duration);

    ~ScrollingNumberAction() override;
    /// Writes from + (to - from) * t, truncated towards zero (t from 0 to 1); `to` itself at 1.
    void update(float t) override;

protected:
    ScrollingNumberAction() = default;

private:
    int m_from = 0;
    int m_to = 0;
};
