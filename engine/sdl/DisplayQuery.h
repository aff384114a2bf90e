#pragma once

#include "engine/base/Rect.h"
#include "engine/base/Size.h"

#include <vector>

namespace engine {

/// What the window learns of the displays before it picks the game's frame: where their
/// usable areas are (the display less panels and docks) and how many drawable pixels a
/// window point has on a high-DPI display. Also the frame choice itself, which is plain
/// arithmetic and needs no display.
namespace display_query {

/// The largest portrait frame of the shape of `aspect` (720 x 1280 is 9:16) that fits
/// `usable` drawable pixels: a whole multiple of the shape's smallest whole size, so the
/// shape is exact; at least that smallest size.
Size largestFrameFitting(const Size& usable, const Size& aspect);

/// The usable area of every display, in window points, in SDL's display order; empty when
/// SDL knows no display.
std::vector<Rect> usableAreas();

/// The index of the display whose usable area holds the middle of `area`, or 0.
int displayHolding(const std::vector<Rect>& displays, const Rect& area);

/// Drawable pixels per window point on display `display` (2 on a doubled high-DPI display, 1
/// on most), measured on a small hidden window there; 1 when none can be made.
float pixelRatioOn(int display);

}  // namespace display_query
}  // namespace engine
