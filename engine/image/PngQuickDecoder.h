#pragma once

#include "engine/base/PicturePart.h"

#include <cstddef>
#include <vector>

namespace engine {

/// The kind of PNG the game ships, decoded without libpng: 8-bit RGB or RGBA, not
/// interlaced, without a transparent colour, whose rows inflate to no more than
/// kMostInflatedBytes. The compressed rows are inflated in one call to libdeflate, several
/// times quicker than zlib's stream that libpng reads through (zlib was four fifths of a
/// sky's decode); undoing the rows' filters and widening RGB to RGBA is one pass more.
///
/// Anything else (another kind of PNG, a larger one, or one damaged in a way this path
/// sees: a chunk's CRC, the zlib stream or its checksum, the rows' length, a filter) is
/// left to libpng, which decodes it or says what is wrong with it. So this path refuses no
/// picture and takes none that libpng would refuse, and what it gives is what libpng gives.
///
/// Does not: look at the data first (Image's guard does), gamma or colour profiles (as
/// libpng's path, the stored values are taken as they are).
namespace png_quick_decoder {

/// Larger pictures go through libpng row by row: this path holds every inflated row at
/// once, and libpng only the rows of the part it keeps.
constexpr size_t kMostInflatedBytes = size_t{8} << 20;

/// Decodes `length` bytes of PNG into `rgba`, `wide` × `high` pixels: the middle `part`
/// of the picture (middlePixels() on each axis), placed in the file as `placement` says.
/// False, with every output left empty, for a picture this path leaves to libpng.
[[nodiscard]] bool decode(const unsigned char* data, size_t length, const PicturePart& part,
                          std::vector<unsigned char>& rgba, int& wide, int& high,
                          PartPlacement& placement);

}  // namespace png_quick_decoder
}  // namespace engine
