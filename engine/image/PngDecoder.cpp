/*
 * Turns PNG bytes into RGBA pixels, first through png_quick_decoder and, when that declines,
 * through libpng. In the second case a Reading on decode's stack is both libpng's input and its
 * error record. An error from libpng jumps back into readRows, which returns false; decode owns
 * the buffers and the libpng structs, so it cleans up in the ordinary way on either outcome. A
 * failed decode leaves the pixels, sizes and placement empty and puts libpng's words into the
 * error text.
 */
#include "engine/image/PngDecoder.h"

#include "engine/image/PngQuickDecoder.h"

#include <png.h>

#include <cstdio>
#include <cstring>

namespace engine::png_decoder {
namespace {

// libpng's state for one picture: where it reads from, and the words of its last error.
struct Reading {
    const unsigned char* data = nullptr;
    size_t length = 0;
    // Never passes length: readBytes moves it on only after checking that enough bytes are left.
    size_t at = 0;
    // A plain array rather than a string, so that onError can fill it and jump away with no
    // allocation or destructor involved.
    char error[200] = {};
};

void readBytes(png_structp png, png_bytep into, size_t count) {
    auto* reading = static_cast<Reading*>(png_get_io_ptr(png));
    // Comparing with what is left, not with at + count, cannot overflow. With length 100 and at
    // 90, a request for 20 exceeds the 10 left and fails.
    if (count > reading->length - reading->at) {
        png_error(png, "the picture is cut short");
    }
    std::memcpy(into, reading->data + reading->at, count);
    reading->at += count;
}

// libpng requires that an error handler does not return, hence the jump to the setjmp in readRows.
// A message longer than 199 characters is cut.
void onError(png_structp png, png_const_charp message) {
    auto* reading = static_cast<Reading*>(png_get_error_ptr(png));
    std::snprintf(reading->error, sizeof reading->error, "%s", message);
    png_longjmp(png, 1);
}

// Giving libpng an empty handler keeps it from printing warnings to stderr.
void onWarning(png_structp, png_const_charp) {}

// Everything the file holds turned into 8-bit R, G, B, A.
void askForRgba(png_structp png, png_infop info) {
    // The requests made here take effect at png_read_update_info, so this must run after
    // png_read_info and before that call. The colour type stays the file's own throughout.
    const int colour = png_get_color_type(png, info);
    if (png_get_bit_depth(png, info) == 16) {
        png_set_strip_16(png);
    }
    if (colour == PNG_COLOR_TYPE_PALETTE) {
        png_set_palette_to_rgb(png);
    }
    // Scales as well as widens: a 4-bit grey of 10 becomes 170, and 15 becomes 255.
    if (colour == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8) {
        png_set_expand_gray_1_2_4_to_8(png);
    }
    const bool transparentColour = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (transparentColour) {
        png_set_tRNS_to_alpha(png);
    }
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_gray_to_rgb(png);
    }
    // Opaque pictures, palettes among them, get a fourth byte of 255. Where alpha is stored or
    // made from tRNS there are four channels already.
    if ((colour & PNG_COLOR_MASK_ALPHA) == 0 && !transparentColour) {
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    }
}

// The rows of `placement` decoded into `rgba`; libpng's errors come back through longjmp,
// so nothing here owns anything that needs destroying.
bool readRows(png_structp png, png_infop info, const PicturePart& part,
              std::vector<unsigned char>& rgba, std::vector<unsigned char>& scratch,
              PartPlacement& placement, int& wide, int& high) {
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    png_read_info(png, info);
    askForRgba(png, info);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    placement.fileWide = static_cast<int>(png_get_image_width(png, info));
    placement.fileHigh = static_cast<int>(png_get_image_height(png, info));
    const size_t fileRow = static_cast<size_t>(placement.fileWide) * 4;
    // The buffers below count on 4 bytes a pixel; a longer row would be written past its end.
    if (png_get_rowbytes(png, info) != fileRow) {
        png_error(png, "the picture does not turn into 4 bytes a pixel");
    }
    if (passes > 1) {
        // Every pass adds pixels to every row: the whole picture is needed until the last.
        rgba.resize(fileRow * static_cast<size_t>(placement.fileHigh));
        for (int pass = 0; pass < passes; ++pass) {
            for (int y = 0; y < placement.fileHigh; ++y) {
                png_read_row(png, rgba.data() + fileRow * static_cast<size_t>(y), nullptr);
            }
        }
        wide = placement.fileWide;
        high = placement.fileHigh;
        cutToMiddle(part, rgba, wide, high, placement);
        return true;
    }
    middlePixels(placement.fileWide, part.wideShare, placement.left, wide);
    middlePixels(placement.fileHigh, part.highShare, placement.top, high);
    const size_t keptRow = static_cast<size_t>(wide) * 4;
    const size_t skipped = static_cast<size_t>(placement.left) * 4;
    rgba.resize(keptRow * static_cast<size_t>(high));
    scratch.resize(fileRow);
    const bool wholeRows = wide == placement.fileWide;
    // Rows decode in sequence, so those above the part must be read too, into scratch. With top 10
    // and high 20, 30 rows are read, the first 10 are dropped and those below are left unread.
    for (int y = 0; y < placement.top + high; ++y) {
        unsigned char* kept = y >= placement.top
                                  ? rgba.data() + keptRow * static_cast<size_t>(y - placement.top)
                                  : nullptr;
        // A whole row kept is decoded where it is kept; the rest go through one row.
        png_read_row(png, kept != nullptr && wholeRows ? kept : scratch.data(), nullptr);
        if (kept != nullptr && !wholeRows) {
            std::memcpy(kept, scratch.data() + skipped, keptRow);
        }
    }
    return true;
}

}  // namespace

bool decode(const unsigned char* data, size_t length, const PicturePart& part,
            std::vector<unsigned char>& rgba, int& wide, int& high, PartPlacement& placement,
            std::string& error) {
    wide = high = 0;
    placement = PartPlacement{};
    if (png_quick_decoder::decode(data, length, part, rgba, wide, high, placement)) {
        return true;
    }
    Reading reading;
    reading.data = data;
    // Null data counts as empty, so the first read ends in an error instead of copying from null.
    reading.length = data != nullptr ? length : 0;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reading, onError, onWarning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // A null info stands for either allocation failing; the destroy call accepts a png that is
    // null.
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = "cannot decode the PNG picture: out of memory";
        return false;
    }
    png_set_read_fn(png, &reading, readBytes);
    // Lives here and not in readRows, so that a jump out of libpng skips no destructor.
    std::vector<unsigned char> scratch;
    const bool decoded = readRows(png, info, part, rgba, scratch, placement, wide, high);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!decoded) {
        error = std::string("cannot decode the PNG picture: ") + reading.error;
        // Swapping with an empty vector gives the memory back, which clear() would not.
        std::vector<unsigned char>().swap(rgba);
        wide = high = 0;
        placement = PartPlacement{};
        return false;
    }
    return true;
}

}  // namespace engine::png_decoder
