#pragma once

#include "engine/base/PicturePart.h"

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

/// PNG pictures decoded into RGBA8888 (4 bytes a pixel, rows top to bottom, no padding): the
/// common kind through PngQuickDecoder, every other with libpng, row by row: of a part, only
/// its rows and columns are ever held, so a picture much larger than the part costs no more
/// memory than the part.
///
/// Implements: every colour type and bit depth (palettes, grey, a transparent colour turned
/// into alpha, 16-bit channels cut to 8), interlaced pictures (decoded whole, then cut).
/// Does not: look at the data first (Image's guard does), gamma or colour profiles (the
/// stored values are taken as they are, as the renderers draw them), animation.
namespace png_decoder {

/// Decodes `length` bytes of PNG into `rgba`, `wide` × `high` pixels: the middle `part`
/// of the picture (middlePixels() on each axis), placed in the file as `placement` says.
/// False on failure, with `error` saying what failed.
[[nodiscard]] bool decode(const unsigned char* data, size_t length, const PicturePart& part,
                          std::vector<unsigned char>& rgba, int& wide, int& high,
                          PartPlacement& placement, std::string& error);

}  // namespace png_decoder
}  // namespace engine
