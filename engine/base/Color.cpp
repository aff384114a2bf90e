/*
 * Converts colours between byte and float channels; floats are clamped and rounded on the way to
 * bytes, and bytes are divided by 255 on the way back.
 */
#include "engine/base/Color.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

uint8_t toByte(float channel) {
    // NaN fails the comparison inside max and becomes 0. A channel of 0.5 gives 127.5, which
    // rounds to 128.
    const float clamped = std::min(1.0f, std::max(0.0f, channel));
    return static_cast<uint8_t>(std::lround(clamped * 255.0f));
}

}  // namespace

Color3B::Color3B(const Color4B& color) : r(color.r), g(color.g), b(color.b) {}

Color3B::Color3B(const Color4F& color)
    : r(toByte(color.r)), g(toByte(color.g)), b(toByte(color.b)) {}

Color4B::Color4B(const Color4F& color)
    : r(toByte(color.r)), g(toByte(color.g)), b(toByte(color.b)), a(toByte(color.a)) {}

Color4F::Color4F(const Color3B& color, float alpha)
    : r(color.r / 255.0f), g(color.g / 255.0f), b(color.b / 255.0f), a(alpha) {}

Color4F::Color4F(const Color4B& color)
    : r(color.r / 255.0f), g(color.g / 255.0f), b(color.b / 255.0f), a(color.a / 255.0f) {}

}  // namespace engine
