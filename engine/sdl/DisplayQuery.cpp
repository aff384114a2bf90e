/*
 * Answers questions about the displays: which areas a window may use, which of them holds a given
 * area, how many pixels a point has, and how large a frame of a given shape fits. No state is kept
 * between calls. Areas come from SDL, while the pixel ratio comes from the browser or from a
 * short-lived window.
 */
#include "engine/sdl/DisplayQuery.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

#include <algorithm>
#include <cmath>
#include <numeric>

namespace engine {
namespace display_query {

Size largestFrameFitting(const Size& usable, const Size& aspect) {
    const long width = std::max(1L, std::lround(aspect.width));
    const long height = std::max(1L, std::lround(aspect.height));
    // Portrait whatever way round the shape was given.
    const long narrow = std::min(width, height);
    const long tall = std::max(width, height);
    // Reducing the shape keeps the sides whole and the ratio exact. A 1080 by 1920 shape becomes 9
    // by 16; in 1000 by 1500 it fits min(111, 93) = 93 times, giving 837 by 1488.
    const long unit = std::gcd(narrow, tall);
    const long stepW = narrow / unit;
    const long stepH = tall / unit;
    const long byWidth = static_cast<long>(std::floor(std::max(0.0f, usable.width))) / stepW;
    const long byHeight = static_cast<long>(std::floor(std::max(0.0f, usable.height))) / stepH;
    // At least one step is returned, even when the usable area is smaller than that.
    const long times = std::max(1L, std::min(byWidth, byHeight));
    return Size(static_cast<float>(times * stepW), static_cast<float>(times * stepH));
}

std::vector<Rect> usableAreas() {
    std::vector<Rect> areas;
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect bounds{};
        // The full bounds stand in when the usable ones fail or are empty; a display with neither
        // is left out.
        if (SDL_GetDisplayUsableBounds(i, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0) {
            if (SDL_GetDisplayBounds(i, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0) {
                continue;
            }
        }
        areas.emplace_back(static_cast<float>(bounds.x), static_cast<float>(bounds.y),
                           static_cast<float>(bounds.w), static_cast<float>(bounds.h));
    }
    return areas;
}

int displayHolding(const std::vector<Rect>& displays, const Rect& area) {
    const Vec2 middle(area.getMidX(), area.getMidY());
    for (size_t i = 0; i < displays.size(); ++i) {
        if (displays[i].containsPoint(middle)) {
            return static_cast<int>(i);
        }
    }
    // No match gives 0, as does an empty list, so the result alone does not prove that a display
    // exists.
    return 0;
}

float pixelRatioOn(int display) {
#ifdef __EMSCRIPTEN__
    // A page has one window, its canvas, which a probe window would shrink: the browser
    // says what it draws at.
    (void)display;
    const double ratio = emscripten_get_device_pixel_ratio();
    return ratio > 0.0 ? static_cast<float>(ratio) : 1.0f;
#else
    // A small hidden window on that display: its drawable size over its size in points.
    SDL_Window* probe = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                                         SDL_WINDOWPOS_CENTERED_DISPLAY(display), 64, 64,
                                         SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
    if (probe == nullptr) {
        return 1.0f;
    }
    int points = 0;
    int unused = 0;
    SDL_GetWindowSize(probe, &points, &unused);
    int pixels = 0;
    SDL_GetWindowSizeInPixels(probe, &pixels, &unused);
    // Destroyed before the sizes are checked, so both returns below leave no window behind. 128
    // pixels over 64 points give 2.
    SDL_DestroyWindow(probe);
    if (points <= 0 || pixels <= 0) {
        return 1.0f;
    }
    return static_cast<float>(pixels) / static_cast<float>(points);
#endif
}

}  // namespace display_query
}  // namespace engine
