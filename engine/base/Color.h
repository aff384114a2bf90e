/*
 * Defines three plain colour values, two with byte channels and one with floats, and the
 * conversions between them. Conversions that keep all the information are implicit, while those
 * that drop alpha or round floats to bytes must be written out. Default construction gives opaque
 * white in each type.
 */
#pragma once

#include <cstdint>

namespace engine {

// Declared ahead because Color3B's constructors take references to both types before either is
// defined.
struct Color4B;
struct Color4F;

/// An opaque colour, 0 to 255 a channel. The colours below belong together: each
/// converts into the others.
struct Color3B {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;

    constexpr Color3B() = default;
    constexpr Color3B(uint8_t red, uint8_t green, uint8_t blue) : r(red), g(green), b(blue) {}
    // Discards alpha without blending it in: (255, 0, 0, 0) becomes plain red.
    explicit Color3B(const Color4B& color);
    explicit Color3B(const Color4F& color);

    constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    constexpr bool operator!=(const Color3B& o) const { return !(*this == o); }

    static const Color3B WHITE;
    static const Color3B BLACK;
    static const Color3B GRAY;
    static const Color3B RED;
    static const Color3B GREEN;
    static const Color3B BLUE;
};

/// A colour with alpha, 0 to 255 a channel.
struct Color4B {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;

    constexpr Color4B() = default;
    constexpr Color4B(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
        : r(red), g(green), b(blue), a(alpha) {}
    // Being implicit, this also lets a Color3B stand on the right of a Color4B comparison; it
    // counts as alpha 255, so a half-transparent red differs from RED.
    constexpr Color4B(const Color3B& color, uint8_t alpha = 255)
        : r(color.r), g(color.g), b(color.b), a(alpha) {}
    explicit Color4B(const Color4F& color);

    constexpr bool operator==(const Color4B& o) const {
        return r == o.r && g == o.g && b == o.b && a == o.a;
    }
    constexpr bool operator!=(const Color4B& o) const { return !(*this == o); }

    static const Color4B WHITE;
    static const Color4B BLACK;
    static const Color4B TRANSPARENT_BLACK;
};

/// A colour with alpha, 0.0 to 1.0 a channel.
struct Color4F {
    // Channels are stored as given, with no clamping; values outside the range are cut only when
    // converted to bytes.
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color4F() = default;
    constexpr Color4F(float red, float green, float blue, float alpha)
        : r(red), g(green), b(blue), a(alpha) {}
    Color4F(const Color3B& color, float alpha = 1.0f);
    Color4F(const Color4B& color);

    // Exact float comparison: colours that round to the same bytes can still differ here.
    bool operator==(const Color4F& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Color4F& o) const { return !(*this == o); }

    static const Color4F WHITE;
    static const Color4F BLACK;
};

// Defined outside the structs because a type is incomplete inside its own body; `inline` lets
// several source files include these definitions without clashing at link time.
inline const Color3B Color3B::WHITE{255, 255, 255};
inline const Color3B Color3B::BLACK{0, 0, 0};
inline const Color3B Color3B::GRAY{166, 166, 166};
inline const Color3B Color3B::RED{255, 0, 0};
inline const Color3B Color3B::GREEN{0, 255, 0};
inline const Color3B Color3B::BLUE{0, 0, 255};
inline const Color4B Color4B::WHITE{255, 255, 255, 255};
inline const Color4B Color4B::BLACK{0, 0, 0, 255};
inline const Color4B Color4B::TRANSPARENT_BLACK{0, 0, 0, 0};
inline const Color4F Color4F::WHITE{1.0f, 1.0f, 1.0f, 1.0f};
inline const Color4F Color4F::BLACK{0.0f, 0.0f, 0.0f, 1.0f};

}  // namespace engine
