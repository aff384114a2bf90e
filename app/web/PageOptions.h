#pragma once

#include "engine/base/Size.h"

/// The page's frame. Its options come from its address through the one option table
/// (address_options::toArguments, then HostOptions::parse for the page).
namespace page_options {

/// The frame (pixels) of a page whose viewport is `viewport` CSS pixels at `ratio` device
/// pixels to one: `given` when the address names one (`frame`), otherwise the largest frame
/// of `shape` (the game's default, 720 x 1280) that fits the viewport's pixels, so a phone
/// taller than its shape gets that shape's look and the rest of the viewport around it.
engine::Size frameFor(const engine::Size& viewport, float ratio, const engine::Size& shape,
                      const engine::Size* given);

}  // namespace page_options
