#pragma once

// A headless window of a few pixels and pictures of one colour to draw into it: the
// backend's tests read single pixels back.

#include "engine/base/Color.h"
#include "engine/sdl/Window.h"

#include <memory>
#include <vector>

namespace smallframe {

/// The frame's side, in pixels.
constexpr int kSide = 8;

inline std::unique_ptr<engine::Window> openHeadless() {
    engine::WindowSettings settings;
    settings.frameWidth = kSide;
    settings.frameHeight = kSide;
    settings.headless = true;
    return engine::Window::open(settings);
}

/// kSide × kSide RGBA8888 pixels of `color`.
inline std::vector<unsigned char> solid(const engine::Color4B& color) {
    std::vector<unsigned char> rgba;
    for (int i = 0; i < kSide * kSide; ++i) {
        rgba.insert(rgba.end(), {color.r, color.g, color.b, color.a});
    }
    return rgba;
}

}  // namespace smallframe
