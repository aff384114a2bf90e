#pragma once

#include "engine/base/PicturePart.h"

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

/// Picture files in and out, for pixels held as RGBA8888 (4 bytes a pixel, rows top to
/// bottom, no padding).
///
/// Implements: PNG decoding from bytes in memory (engine/image/PngDecoder.h): the common
/// kind, 8-bit RGB or RGBA, not interlaced, without a transparent colour and inflating to no
/// more than 8 MiB of rows, inflated whole by libdeflate (PngQuickDecoder.h); every other
/// kind, and a larger picture, by libpng row by row, so that only the rows and columns of a
/// part are ever held; JPEG decoding (SDL_image); PNG and JPEG encoding to bytes in memory
/// (SDL_image), with the alpha channel kept or dropped (a JPEG never has one).
/// Does not: look at the data before decoding (Image turns away oversized or cut-short
/// pictures first, since the decoders trust their input), write files (Image writes the
/// encoded bytes whole, or not at all), other formats, animation, colour profiles.
class ImageCodec {
public:
    enum class Format { Png, Jpeg };

    /// Decodes `length` bytes of a `format` picture into `rgba`, `wide` × `high` pixels.
    /// False on failure, with `error` saying what failed.
    [[nodiscard]] static bool decode(Format format, const unsigned char* data, size_t length,
                                     std::vector<unsigned char>& rgba, int& wide, int& high,
                                     std::string& error);
    /// The same, keeping only the middle `part` of the picture (middlePixels() on each
    /// axis); `kept` says where the pixels lie in the file.
    [[nodiscard]] static bool decode(Format format, const unsigned char* data, size_t length,
                                     const PicturePart& part, std::vector<unsigned char>& rgba,
                                     int& wide, int& high, PartPlacement& kept, std::string& error);

    /// Encodes `wide` × `high` RGBA8888 pixels as a `format` picture into `bytes`;
    /// `dropAlpha` keeps RGB only (always so for JPEG, at quality 90). False on failure, with
    /// `error` saying what failed ("cannot convert the picture" or the encoder's own words).
    [[nodiscard]] static bool encode(Format format, const unsigned char* rgba, int wide, int high,
                                     bool dropAlpha, std::vector<unsigned char>& bytes,
                                     std::string& error);
};

}  // namespace engine
