#pragma once

#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"

namespace engine {

/// A rotation-free 2D transform: p' = (p.x * scaleX + tx, p.y * scaleY + ty). Nodes scale
/// and move but never rotate, so this is all a node-to-world transform needs.
struct AffineTransform {
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float tx = 0.0f;
    float ty = 0.0f;

    /// Applies the transform to a point.
    Vec2 apply(const Vec2& p) const { return {p.x * scaleX + tx, p.y * scaleY + ty}; }

    /// The bounding rectangle of `rect` after the transform (a negative scale flips it).
    Rect apply(const Rect& rect) const;

    /// This transform after `inner`: (this * inner)(p) = this(inner(p)).
    AffineTransform operator*(const AffineTransform& inner) const {
        return {scaleX * inner.scaleX, scaleY * inner.scaleY, scaleX * inner.tx + tx,
                scaleY * inner.ty + ty};
    }

    /// The inverse; a zero scale gives the identity on that axis's translation only.
    AffineTransform inverse() const;

    static const AffineTransform IDENTITY;
};

inline const AffineTransform AffineTransform::IDENTITY{};

}  // namespace engine
