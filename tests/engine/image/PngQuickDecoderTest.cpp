// The quick PNG path against files libpng writes: every filter, RGB and RGBA, whole and in
// part, in one pixel-data chunk or many, gives back exactly the pixels written. Every
// other kind, and every damage it can see, it leaves to libpng, whose answer stands.

#include "engine/image/PngQuickDecoder.h"

#include "engine/image/PngDecoder.h"
#include "support/PngWriter.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace engine;
using testsupport::channelsOf;
using testsupport::PngKind;
using testsupport::writePng;

namespace {

// Samples that change in every channel of every pixel. The upper rows change by a rule no
// filter predicts; the lower ones climb a slope along which Paeth's predictor ties between
// the pixel above and the one above to the left (it must take the one above).
std::vector<unsigned char> samplesOf(int wide, int high, size_t channels) {
    std::vector<unsigned char> samples;
    for (int y = 0; y < high; ++y) {
        for (int x = 0; x < wide; ++x) {
            for (size_t c = 0; c < channels; ++c) {
                const int slope = static_cast<int>(c) + 1;
                const int value = y < high / 2
                                      ? (x * 37 + y * 101 + static_cast<int>(c) * 13) ^ (x * y)
                                      : 40 + 2 * slope * x - slope * (y - high / 2);
                samples.push_back(static_cast<unsigned char>(value));
            }
        }
    }
    return samples;
}

// The pixels libpng's files should give: the part's rows and columns, RGB made opaque.
std::vector<unsigned char> expectedRgba(const std::vector<unsigned char>& samples, int wide,
                                        size_t channels, const PartPlacement& at, int keptWide,
                                        int keptHigh) {
    std::vector<unsigned char> rgba;
    for (int y = at.top; y < at.top + keptHigh; ++y) {
        for (int x = at.left; x < at.left + keptWide; ++x) {
            const unsigned char* pixel =
                samples.data() + (static_cast<size_t>(y) * wide + x) * channels;
            rgba.insert(rgba.end(), pixel, pixel + 3);
            rgba.push_back(channels == 4 ? pixel[3] : 0xff);
        }
    }
    return rgba;
}

struct Decoded {
    bool taken = false;
    std::vector<unsigned char> rgba;
    int wide = 0;
    int high = 0;
    PartPlacement placement;
};

Decoded quickly(const std::vector<unsigned char>& png, const PicturePart& part = {}) {
    Decoded out;
    out.taken = png_quick_decoder::decode(png.data(), png.size(), part, out.rgba, out.wide,
                                          out.high, out.placement);
    return out;
}

TEST(PngQuickDecoder, EveryFilterGivesBackThePixelsWrittenWholeAndInPart) {
    constexpr int kWide = 23;
    constexpr int kHigh = 17;
    const struct {
        const char* what;
        int filters;
    } filters[] = {
        {"none", PNG_FILTER_NONE},   {"sub", PNG_FILTER_SUB},
        {"up", PNG_FILTER_UP},       {"average", PNG_FILTER_AVG},
        {"paeth", PNG_FILTER_PAETH}, {"each row its own", PNG_ALL_FILTERS},
    };
    const PicturePart parts[] = {{1.0f, 1.0f}, {0.5f, 0.4f}, {1.0f, 0.3f}};
    for (const int colour : {PNG_COLOR_TYPE_RGB, PNG_COLOR_TYPE_RGBA}) {
        const size_t channels = channelsOf(colour);
        const std::vector<unsigned char> samples = samplesOf(kWide, kHigh, channels);
        for (const auto& filter : filters) {
            // One pixel-data chunk, and chunks of 64 bytes that must be put together.
            for (const size_t chunkBytes : {size_t{8192}, size_t{64}}) {
                PngKind kind;
                kind.colour = colour;
                kind.filters = filter.filters;
                kind.chunkBytes = chunkBytes;
                const std::vector<unsigned char> png = writePng(samples, kWide, kHigh, kind);
                ASSERT_FALSE(png.empty());
                for (const PicturePart& part : parts) {
                    SCOPED_TRACE(std::string(filter.what) + ", " + std::to_string(channels) +
                                 " channels, chunks of " + std::to_string(chunkBytes) + ", part " +
                                 std::to_string(part.wideShare) + " x " +
                                 std::to_string(part.highShare));
                    const Decoded decoded = quickly(png, part);
                    ASSERT_TRUE(decoded.taken);
                    PartPlacement at{kWide, kHigh, 0, 0};
                    int keptWide = 0;
                    int keptHigh = 0;
                    middlePixels(kWide, part.wideShare, at.left, keptWide);
                    middlePixels(kHigh, part.highShare, at.top, keptHigh);
                    EXPECT_EQ(decoded.wide, keptWide);
                    EXPECT_EQ(decoded.high, keptHigh);
                    EXPECT_EQ(decoded.placement.fileWide, kWide);
                    EXPECT_EQ(decoded.placement.fileHigh, kHigh);
                    EXPECT_EQ(decoded.placement.left, at.left);
                    EXPECT_EQ(decoded.placement.top, at.top);
                    EXPECT_EQ(decoded.rgba,
                              expectedRgba(samples, kWide, channels, at, keptWide, keptHigh));
                }
            }
        }
    }
}

// Rewrites the chunk of `type` (the first one) with `body`, its CRC made right again.
void replaceChunk(std::vector<unsigned char>& png, const std::string& type,
                  const std::vector<unsigned char>& body) {
    size_t at = 8;
    while (at + 8 <= png.size() &&
           std::string(png.begin() + at + 4, png.begin() + at + 8) != type) {
        at += 12 + ((size_t{png[at]} << 24) | (size_t{png[at + 1]} << 16) |
                    (size_t{png[at + 2]} << 8) | png[at + 3]);
    }
    ASSERT_LT(at + 8, png.size()) << "no " << type << " chunk";
    const size_t oldLength = (size_t{png[at]} << 24) | (size_t{png[at + 1]} << 16) |
                             (size_t{png[at + 2]} << 8) | png[at + 3];
    std::vector<unsigned char> chunk;
    for (int shift = 24; shift >= 0; shift -= 8) {
        chunk.push_back(static_cast<unsigned char>(body.size() >> shift));
    }
    chunk.insert(chunk.end(), type.begin(), type.end());
    chunk.insert(chunk.end(), body.begin(), body.end());
    const uLong crc = crc32(0, chunk.data() + 4, static_cast<uInt>(body.size() + 4));
    for (int shift = 24; shift >= 0; shift -= 8) {
        chunk.push_back(static_cast<unsigned char>(crc >> shift));
    }
    png.erase(png.begin() + static_cast<long>(at),
              png.begin() + static_cast<long>(at + 12 + oldLength));
    png.insert(png.begin() + static_cast<long>(at), chunk.begin(), chunk.end());
}

std::vector<unsigned char> compressed(const std::vector<unsigned char>& rows) {
    std::vector<unsigned char> out(compressBound(static_cast<uLong>(rows.size())));
    uLongf length = out.size();
    compress(out.data(), &length, rows.data(), static_cast<uLong>(rows.size()));
    out.resize(length);
    return out;
}

// The rows of an RGB picture of 4 pixels a row, unfiltered but for row `badRow`, whose
// filter byte is one PNG does not have; `rowsKept` of them.
std::vector<unsigned char> rowsOf(const std::vector<unsigned char>& samples, int badRow,
                                  int rowsKept) {
    std::vector<unsigned char> rows;
    for (int y = 0; y < rowsKept; ++y) {
        rows.push_back(y == badRow ? 5 : 0);
        rows.insert(rows.end(), samples.begin() + y * 12, samples.begin() + (y + 1) * 12);
    }
    return rows;
}

// An RGB picture of `high` rows of 4 pixels whose compressed rows are `stream`.
std::vector<unsigned char> rgbWithStream(int high, const std::vector<unsigned char>& stream) {
    PngKind kind;
    kind.colour = PNG_COLOR_TYPE_RGB;
    std::vector<unsigned char> png = writePng(samplesOf(4, high, 3), 4, high, kind);
    replaceChunk(png, "IDAT", stream);
    return png;
}

struct LibpngAnswer {
    bool decoded = false;
    std::vector<unsigned char> rgba;
    std::string error;
};

LibpngAnswer throughTheDecoder(const std::vector<unsigned char>& png, const PicturePart& part) {
    LibpngAnswer answer;
    int wide = 0;
    int high = 0;
    PartPlacement placement;
    answer.decoded = png_decoder::decode(png.data(), png.size(), part, answer.rgba, wide, high,
                                         placement, answer.error);
    return answer;
}

// What the quick path does not take, libpng decodes as it always did, or refuses: the
// decoder's answer is libpng's, never a half-decoded picture.
TEST(PngQuickDecoder, OtherKindsAndDamageAreLeftToLibpng) {
    const std::vector<unsigned char> rgb = samplesOf(6, 5, 3);
    auto kindOf = [](int colour, int depth, bool interlaced, bool transparent) {
        PngKind made;
        made.colour = colour;
        made.depth = depth;
        made.interlaced = interlaced;
        made.transparentColour = transparent;
        return made;
    };
    std::vector<unsigned char> wrongTextCrc =
        writePng(rgb, 6, 5, kindOf(PNG_COLOR_TYPE_RGB, 8, false, false));
    {
        // A text chunk before the pixel data, its CRC wrong: libpng drops the chunk.
        const std::vector<unsigned char> text = {'C', 'o', 'm', 'm', 'e', 'n', 't',
                                                 0,   'h', 'i', 0,   0,   0,   0};
        std::vector<unsigned char> chunk = {0, 0, 0, 10, 't', 'E', 'X', 't'};
        chunk.insert(chunk.end(), text.begin(), text.end());
        wrongTextCrc.insert(wrongTextCrc.begin() + 33, chunk.begin(), chunk.end());
    }
    const std::vector<unsigned char> samples = samplesOf(4, 5, 3);
    // The zlib stream's own checksum, its last four bytes, made wrong.
    std::vector<unsigned char> wrongChecksum = compressed(rowsOf(samples, -1, 5));
    wrongChecksum.back() ^= 0x01;
    // libpng stops once the rows kept are read: a part above the damage decodes.
    const PicturePart middleRow{1.0f, 0.2f};
    const struct {
        const char* what;
        std::vector<unsigned char> png;
        bool wholeDecodes;  // by libpng, and the middle row too unless the damage is above it
        bool middleDecodes = true;
    } cases[] = {
        {"grey",
         writePng(std::vector<unsigned char>(30, 9), 6, 5,
                  kindOf(PNG_COLOR_TYPE_GRAY, 8, false, false)),
         true},
        {"a palette",
         writePng(std::vector<unsigned char>(30, 9), 6, 5,
                  kindOf(PNG_COLOR_TYPE_PALETTE, 8, false, false)),
         true},
        {"16 bits a sample",
         writePng(samplesOf(12, 5, 3), 6, 5, kindOf(PNG_COLOR_TYPE_RGB, 16, false, false)), true},
        {"interlaced", writePng(rgb, 6, 5, kindOf(PNG_COLOR_TYPE_RGB, 8, true, false)), true},
        {"a transparent colour", writePng(rgb, 6, 5, kindOf(PNG_COLOR_TYPE_RGB, 8, false, true)),
         true},
        {"a wrong CRC on a chunk libpng may drop", wrongTextCrc, true},
        {"a filter PNG does not have", rgbWithStream(5, compressed(rowsOf(samples, 1, 5))), false,
         false},
        {"rows cut short", rgbWithStream(5, compressed(rowsOf(samples, -1, 4))), false},
        {"a wrong zlib checksum", rgbWithStream(5, wrongChecksum), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.png.empty());
        for (const PicturePart& part : {PicturePart{}, middleRow}) {
            const Decoded quick = quickly(c.png, part);
            EXPECT_FALSE(quick.taken);
            EXPECT_TRUE(quick.rgba.empty());
            EXPECT_EQ(quick.wide, 0);
            EXPECT_EQ(quick.placement.fileWide, 0);
        }
        const LibpngAnswer whole = throughTheDecoder(c.png, PicturePart{});
        EXPECT_EQ(whole.decoded, c.wholeDecodes) << whole.error;
        EXPECT_EQ(whole.rgba.empty(), !c.wholeDecodes);
        const LibpngAnswer middle = throughTheDecoder(c.png, middleRow);
        EXPECT_EQ(middle.decoded, c.middleDecodes) << middle.error;
    }
}

// A picture whose rows inflate to more than the quick path holds at once goes row by row
// through libpng, to the same pixels.
TEST(PngQuickDecoder, ALargerPictureGoesThroughLibpngRowByRow) {
    for (const int side : {1448, 1449}) {
        SCOPED_TRACE(side);
        const bool fits =
            (static_cast<size_t>(side) * 4 + 1) * side <= png_quick_decoder::kMostInflatedBytes;
        EXPECT_EQ(fits, side == 1448);
        std::vector<unsigned char> samples(static_cast<size_t>(side) * side * 4, 0x5a);
        const std::vector<unsigned char> png = writePng(samples, side, side, PngKind{});
        const PicturePart middle{0.5f, 0.5f};
        EXPECT_EQ(quickly(png, middle).taken, fits);
        const LibpngAnswer answer = throughTheDecoder(png, middle);
        ASSERT_TRUE(answer.decoded) << answer.error;
        EXPECT_EQ(answer.rgba, std::vector<unsigned char>(answer.rgba.size(), 0x5a));
        EXPECT_FALSE(answer.rgba.empty());
    }
}

}  // namespace
