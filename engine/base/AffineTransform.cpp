#include "engine/base/AffineTransform.h"

#include <algorithm>

namespace engine {

Rect AffineTransform::apply(const Rect& rect) const {
    const Vec2 a = apply(rect.origin);
    const Vec2 b = apply(Vec2(rect.getMaxX(), rect.getMaxY()));
    const float minX = std::min(a.x, b.x);
    const float minY = std::min(a.y, b.y);
    return {minX, minY, std::max(a.x, b.x) - minX, std::max(a.y, b.y) - minY};
}

AffineTransform AffineTransform::inverse() const {
    // A node scaled to zero has collapsed; there is no true inverse, and mapping touches
    // onto its origin is the least surprising answer.
    AffineTransform result;
    if (scaleX != 0.0f) {
        result.scaleX = 1.0f / scaleX;
        result.tx = -tx / scaleX;
    }
    if (scaleY != 0.0f) {
        result.scaleY = 1.0f / scaleY;
        result.ty = -ty / scaleY;
    }
    return result;
}

}  // namespace engine
