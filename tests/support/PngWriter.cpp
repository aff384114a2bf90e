/*
 * Encodes raw samples into a PNG in memory through libpng. The channel count and depth give the
 * row size, the row pointers index straight into the caller's samples, and a write callback
 * gathers the output in a vector.
 */
#include "support/PngWriter.h"

namespace testsupport {

size_t channelsOf(int colour) {
    switch (colour) {
    case PNG_COLOR_TYPE_RGBA:
        return 4;
    case PNG_COLOR_TYPE_RGB:
        return 3;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    // Grey and palette pictures both store one sample a pixel.
    default:
        return 1;
    }
}

std::vector<unsigned char> writePng(const std::vector<unsigned char>& samples, int wide, int high,
                                    const PngKind& kind) {
    std::vector<unsigned char> bytes;
    // Three 16-bit RGB pixels take 3 * 3 * 16 / 8 = 18 bytes.
    const size_t rowBytes = static_cast<size_t>(wide) * channelsOf(kind.colour) * kind.depth / 8;
    std::vector<png_bytep> rows(static_cast<size_t>(high));
    for (int y = 0; y < high; ++y) {
        rows[static_cast<size_t>(y)] = const_cast<png_bytep>(samples.data()) + rowBytes * y;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // A libpng error jumps back here, and bytes already gathered are dropped for an empty result.
    // Both vectors are constructed before this point, so the jump skips no destructor.
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(
        png, &bytes,
        [](png_structp writer, png_bytep data, size_t length) {
            auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(writer));
            out->insert(out->end(), data, data + length);
        },
        nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(wide), static_cast<png_uint_32>(high),
                 kind.depth, kind.colour,
                 kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (kind.colour == PNG_COLOR_TYPE_PALETTE) {
        png_color palette[256];
        for (int i = 0; i < 256; ++i) {
            // Index 200 becomes (200, 55, 7), so red alone tells which index a decoded pixel had.
            palette[i] = {static_cast<png_byte>(i), static_cast<png_byte>(255 - i), 7};
        }
        png_set_PLTE(png, info, palette, 256);
    }
    if (kind.transparentColour) {
        png_color_16 colour{};
        // Takes one byte a channel, so it fits 8-bit RGB with at least one pixel.
        colour.red = samples[0];
        colour.green = samples[1];
        colour.blue = samples[2];
        png_set_tRNS(png, info, nullptr, 0, &colour);
    }
    png_set_filter(png, PNG_FILTER_TYPE_BASE, kind.filters);
    png_set_compression_buffer_size(png, kind.chunkBytes);
    png_set_compression_level(png, 1);
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

}  // namespace testsupport
