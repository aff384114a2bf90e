#pragma once

namespace engine {

/// How the design resolution maps onto the frame.
enum class ResolutionPolicy {
    /// scale = frame width / design width on both axes; the visible height is
    /// ceil(frame height / scale); visible origin (0, 0).
    FixedWidth,
    /// scale = frame height / design height on both axes; the visible width is
    /// ceil(frame width / scale); visible origin (0, 0).
    FixedHeight,
    /// Each axis scaled on its own to fill the frame exactly.
    ExactFit,
};

}  // namespace engine
