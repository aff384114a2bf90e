/*
 * Feeds small byte arrays to checkPicture and compares the format it reports and the problem it
 * names, without decoding an image. The table test derives its inputs from two constant arrays, a
 * hand-made PNG and the start of a JPEG, by patching, cutting or extending copies. The second test
 * takes a real PNG from the build's assets and tries each shorter length of it. Both judge a
 * result by isSafe() and the problem text.
 */
#include "engine/io/PictureGuard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using engine::PictureFormat;
using engine::PictureLimits;

namespace {

using Bytes = std::vector<unsigned char>;

// A 2 x 2 PNG made by hand: signature, IHDR, one IDAT, IEND.
const Bytes kTinyPng = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72,
    0xb6, 0x0d, 0x24, 0x00, 0x00, 0x00, 0x11, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8,
    0xcf, 0xc0, 0x00, 0x42, 0x0d, 0x0c, 0x30, 0x06, 0x00, 0x3e, 0x59, 0x06, 0xfb, 0xc0, 0xe4,
    0xfe, 0x7b, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// The same picture claiming another size in its header.
Bytes claiming(unsigned width, unsigned height) {
    // The IHDR width starts at byte 16 and the height at byte 20, both big-endian: 288 is 0x120,
    // so its bytes become 00 00 01 20. The chunk's checksum is left as it was, yet the 288 x 288
    // case expects acceptance.
    Bytes bytes = kTinyPng;
    for (int i = 0; i < 4; ++i) {
        bytes[16 + i] = static_cast<unsigned char>(width >> (24 - 8 * i));
        bytes[20 + i] = static_cast<unsigned char>(height >> (24 - 8 * i));
    }
    return bytes;
}

// A JPEG start: SOI, an APP0 segment, then a baseline frame header of 32 x 16.
const Bytes kJpegStart = {0xff, 0xd8, 0xff, 0xe0, 0x00, 0x04, 0x00, 0x00, 0xff, 0xc0, 0x00,
                          0x11, 0x08, 0x00, 0x10, 0x00, 0x20, 0x03, 0x01, 0x22, 0x00};

Bytes withTail(Bytes bytes, const std::string& tail) {
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
}

struct GuardCase {
    const char* what;
    Bytes bytes;
    PictureLimits limits;
    PictureFormat format;
    const char* problem;  // part of the problem; empty when the picture may be decoded
};

TEST(PictureGuard, LetsOnlyWholePicturesWithinTheLimitsReachTheDecoder) {
    PictureLimits avatar;
    avatar.maxWidth = 288;
    avatar.maxHeight = 288;
    avatar.maxPixels = 288 * 288;
    Bytes hugeChunk = kTinyPng;
    // Bytes 33 to 36 are the IDAT length, right after the 8-byte signature and the 25-byte IHDR
    // chunk; the type name follows at byte 37.
    hugeChunk[33] = hugeChunk[34] = hugeChunk[35] = hugeChunk[36] = 0xff;
    Bytes badType = kTinyPng;
    badType[37] = '#';
    // Taking 12 bytes off the PNG removes exactly the IEND chunk. The JPEG cut to 12 bytes keeps
    // the frame marker and its length but loses the height and width.
    const GuardCase cases[] = {
        {"a whole PNG", kTinyPng, {}, PictureFormat::Png, ""},
        {"bytes after its end", withTail(kTinyPng, "trailing"), {}, PictureFormat::Png, ""},
        {"no end chunk",
         Bytes(kTinyPng.begin(), kTinyPng.end() - 12),
         {},
         PictureFormat::Png,
         "cut short"},
        {"a chunk longer than the data", hugeChunk, {}, PictureFormat::Png, "damaged"},
        {"a chunk type that is no name", badType, {}, PictureFormat::Png, "damaged"},
        {"a header of 0 x 2", claiming(0, 2), {}, PictureFormat::Png, "refused a picture of 0 x 2"},
        {"an avatar bomb of 8192 x 8192", claiming(8192, 8192), avatar, PictureFormat::Png,
         "refused a picture of 8192 x 8192"},
        {"an avatar four times the size asked for", claiming(288, 288), avatar, PictureFormat::Png,
         ""},
        {"64 megapixels and one row more", claiming(8192, 8193), {}, PictureFormat::Png, "refused"},
        {"a JPEG frame header", kJpegStart, {}, PictureFormat::Jpeg, ""},
        {"a JPEG cut before its frame",
         Bytes(kJpegStart.begin(), kJpegStart.begin() + 12),
         {},
         PictureFormat::Jpeg,
         "no readable frame header"},
        {"garbage", Bytes(100, 0x5a), {}, PictureFormat::Unknown, "neither a PNG nor a JPEG"},
        {"nothing", Bytes(), {}, PictureFormat::Unknown, "no picture data"},
    };
    for (const GuardCase& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty vector's data() may or may not be null, so null is passed explicitly to make
        // the "nothing" case the same everywhere.
        const engine::PictureCheck check = engine::checkPicture(
            c.bytes.empty() ? nullptr : c.bytes.data(), c.bytes.size(), c.limits);
        EXPECT_EQ(check.format, c.format);
        if (std::string(c.problem).empty()) {
            EXPECT_TRUE(check.isSafe()) << check.problem;
        } else {
            // Only a fragment is matched, so the wording around it can change freely.
            EXPECT_NE(check.problem.find(c.problem), std::string::npos) << check.problem;
        }
    }
}

// Every way a shipped picture can be cut short is refused, in particular a cut inside the
// chunk after the header, on which SDL_image's reader looped for ever.
TEST(PictureGuard, RefusesEveryCutOfAShippedPicture) {
    std::ifstream in(std::string(std::getenv("BRIMBLE_BUILD_DIR")) + "/assets/iphone6/egg.png",
                     std::ios::binary);
    const Bytes whole((std::istreambuf_iterator<char>(in)), {});
    // An unopened file would give no bytes and the loop below would pass without checking
    // anything.
    ASSERT_GT(whole.size(), 1000u);
    // The whole picture must be accepted first, or the refusals below would say nothing about the
    // cuts.
    ASSERT_TRUE(engine::checkPicture(whole.data(), whole.size()).isSafe());
    for (size_t length = 1; length < whole.size(); ++length) {
        const engine::PictureCheck check = engine::checkPicture(whole.data(), length);
        ASSERT_FALSE(check.isSafe()) << "cut at " << length;
    }
}

}  // namespace
