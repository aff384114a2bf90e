#pragma once

#include <vector>

namespace engine {

/// Shrinks an RGBA8888 picture (4 bytes a pixel, rows top to bottom, no padding) from
/// `wide` × `high` to `toWide` × `toHigh` pixels with an area (box) filter: each pixel of the
/// result is the average of the source pixels it covers, weighted by how much of each it
/// covers. Colours are averaged weighted by their alpha, so a see-through edge keeps its
/// colour instead of darkening towards the transparent pixels beside it.
///
/// A size no larger than the source on either axis; an axis kept at its size is copied, not
/// filtered. Returns false (and leaves `out` empty) for a missing picture, a size of 0, or a
/// target larger than the source.
[[nodiscard]] bool shrinkRgbaByArea(const unsigned char* rgba, int wide, int high, int toWide,
                                    int toHigh, std::vector<unsigned char>& out);
/// The same into `out`, `toWide` × `toHigh` × 4 bytes the caller holds (a picture's own
/// memory, so the result is not held twice); false, `out` untouched, for a bad request.
[[nodiscard]] bool shrinkRgbaByArea(const unsigned char* rgba, int wide, int high, int toWide,
                                    int toHigh, unsigned char* out);

}  // namespace engine
