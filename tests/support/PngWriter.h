#pragma once

// PNG files written by libpng itself, of any kind a test needs: what other programs write,
// so that a decoder is tried on files it did not make.

#include <png.h>

#include <cstddef>
#include <vector>

namespace testsupport {

struct PngKind {
    int colour = PNG_COLOR_TYPE_RGBA;
    int depth = 8;
    bool interlaced = false;
    /// libpng's filter mask (PNG_FILTER_NONE ... PNG_ALL_FILTERS).
    int filters = PNG_FILTER_NONE;
    /// libpng's compression buffer: the most bytes a pixel-data chunk holds.
    size_t chunkBytes = 8192;
    /// A transparent colour (RGB only): the first pixel's.
    bool transparentColour = false;
};

/// Samples a pixel of `colour` has.
size_t channelsOf(int colour);

/// `samples` (rows of `wide` pixels in the file's own layout, 16-bit samples big-endian)
/// written by libpng; a palette picture gets a palette of 256 colours. Empty on failure.
std::vector<unsigned char> writePng(const std::vector<unsigned char>& samples, int wide, int high,
                                    const PngKind& kind = {});

}  // namespace testsupport
