#pragma once

#include <cstddef>
#include <string>

namespace engine {

/// The picture formats the engine decodes.
enum class PictureFormat { Unknown, Png, Jpeg };

/// What a picture may measure before anything decodes it.
struct PictureLimits {
    /// Widest picture accepted, pixels.
    long long maxWidth = 16384;
    /// Tallest picture accepted, pixels.
    long long maxHeight = 16384;
    /// Most pixels in all (64 megapixels, 256 MiB once decoded).
    long long maxPixels = 8192LL * 8192LL;
};

/// What the guard found in picture bytes, without decoding them.
struct PictureCheck {
    PictureFormat format = PictureFormat::Unknown;
    /// The size the picture's header claims, pixels (0 when it could not be read).
    long long width = 0;
    long long height = 0;
    /// Empty when the bytes may go to the decoder; otherwise why not, in words.
    std::string problem;

    bool isSafe() const { return problem.empty(); }
};

/// Looks at picture bytes before any decoder does. The format comes from the signature and
/// the size from the header (a PNG's IHDR, a JPEG's frame header), checked against `limits`,
/// so a picture that claims a huge size is turned away before anything is allocated for it.
/// A PNG's chunk chain must lie wholly within the data up to its IEND: a decoder left at the
/// end of the data (SDL_image's is) may read the last chunk again and again for ever.
/// Pure: no decoding, no I/O.
PictureCheck checkPicture(const unsigned char* data, size_t length,
                          const PictureLimits& limits = PictureLimits());

}  // namespace engine
