/*
 * Provides a pair of floats with component-wise arithmetic. The binary operators return new
 * values, while the compound ones change the left side and return it, so they chain. distance() is
 * the length of the difference: from (1, 2) to (4, 6) it is the length of (-3, -4), which is 5.
 */
#pragma once

#include <cmath>

namespace engine {

/// A point or a vector in design points (origin bottom-left, y up).
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float xValue, float yValue) : x(xValue), y(yValue) {}

    constexpr Vec2 operator+(const Vec2& other) const { return {x + other.x, y + other.y}; }
    constexpr Vec2 operator-(const Vec2& other) const { return {x - other.x, y - other.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float factor) const { return {x * factor, y * factor}; }
    // The divisor must not be zero, or the components become infinite or NaN.
    constexpr Vec2 operator/(float divisor) const { return {x / divisor, y / divisor}; }
    Vec2& operator+=(const Vec2& other) {
        x += other.x;
        y += other.y;
        return *this;
    }
    Vec2& operator-=(const Vec2& other) {
        x -= other.x;
        y -= other.y;
        return *this;
    }
    Vec2& operator*=(float factor) {
        x *= factor;
        y *= factor;
        return *this;
    }
    // Compares exactly: results that differ only by rounding are unequal, and a NaN component
    // makes a vector unequal even to itself.
    constexpr bool operator==(const Vec2& other) const { return x == other.x && y == other.y; }
    constexpr bool operator!=(const Vec2& other) const { return !(*this == other); }

    /// Length of the vector.
    float length() const { return std::sqrt(x * x + y * y); }
    /// Distance to `other`.
    float distance(const Vec2& other) const { return (*this - other).length(); }

    // Only declared here, since Vec2 is still incomplete inside its own body; the inline
    // definitions follow below.
    static const Vec2 ZERO;
    /// The anchor of a node's middle, (0.5, 0.5).
    static const Vec2 ANCHOR_MIDDLE;
};

inline constexpr Vec2 operator*(float factor, const Vec2& v) {
    return v * factor;
}

inline const Vec2 Vec2::ZERO{0.0f, 0.0f};
inline const Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};

}  // namespace engine
