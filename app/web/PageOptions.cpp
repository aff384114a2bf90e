/*
 * Turns a viewport into a frame size; a given size bypasses both the pixel conversion and the fit
 * to shape.
 */
#include "PageOptions.h"

#include "engine/sdl/DisplayQuery.h"

#include <cmath>

namespace page_options {

engine::Size frameFor(const engine::Size& viewport, float ratio, const engine::Size& shape,
                      const engine::Size* given) {
    if (given != nullptr) {
        return *given;
    }
    // Rounding down keeps a partly covered device pixel out of the fit: 360.5 at ratio 3 is
    // 1081.5, so 1081.
    const engine::Size pixels(std::floor(viewport.width * ratio),
                              std::floor(viewport.height * ratio));
    return engine::display_query::largestFrameFitting(pixels, shape);
}

}  // namespace page_options
