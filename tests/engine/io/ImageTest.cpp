/*
 * Feeds engine::Image with PNG and JPEG data, good and bad, and compares what comes out with known
 * pixels. The helpers make the inputs: a fixed byte table, a gradient of raw RGBA pixels, PNG
 * files assembled chunk by chunk and PNG files written by libpng. Bytes go straight to
 * initWithImageData or through a file in a temporary folder to initWithImageFile, and getData is
 * then read as packed RGBA rows. The failure tests look at the empty image left behind and at the
 * captured log lines. The search test changes the shared FileUtils singleton and has to put it
 * back.
 */
#include "engine/io/Image.h"

#include "engine/io/FileUtils.h"
#include "support/LogCapture.h"
#include "support/PngWriter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using engine::Image;

namespace {

// A 2 x 2 PNG made by hand (not by our saver): each row is an opaque red pixel and a
// half-transparent blue one.
const std::vector<unsigned char> kHandMadePng = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72,
    0xb6, 0x0d, 0x24, 0x00, 0x00, 0x00, 0x11, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8,
    0xcf, 0xc0, 0x00, 0x42, 0x0d, 0x0c, 0x30, 0x06, 0x00, 0x3e, 0x59, 0x06, 0xfb, 0xc0, 0xe4,
    0xfe, 0x7b, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

std::vector<unsigned char> readBytes(const std::string& path) {
    return engine::FileUtils::getInstance()->getDataFromFile(path);
}

// A picture with a different colour and alpha in every pixel, so a swapped channel, a
// flipped row or a lost alpha shows.
std::vector<unsigned char> pattern(int width, int height) {
    // Width and height must be at least 2, because the two ramps divide by width - 1 and height -
    // 1. Row 0 comes first, with 4 bytes a pixel in the order red, green, blue, alpha.
    std::vector<unsigned char> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Red climbs from 0 in the first column to 255 in the last: at width 9, column 1 gets
            // 1 * 255 / 8 = 31. Green does the same down the rows.
            pixels.push_back(static_cast<unsigned char>(x * 255 / (width - 1)));
            pixels.push_back(static_cast<unsigned char>(y * 255 / (height - 1)));
            pixels.push_back(static_cast<unsigned char>((x + y) % 2 ? 200 : 40));
            // Alpha falls by 10 a column, from 255 to 175 across 9 columns. From column 26 on it
            // would pass below 0 and wrap in the cast.
            pixels.push_back(static_cast<unsigned char>(255 - x * 10));
        }
    }
    return pixels;
}

TEST(Image, DecodesAPngMadeElsewhere) {
    Image image;
    ASSERT_TRUE(image.initWithImageData(kHandMadePng.data(), kHandMadePng.size()));
    ASSERT_EQ(image.getWidth(), 2);
    ASSERT_EQ(image.getHeight(), 2);
    const unsigned char expected[16] = {255, 0, 0, 255, 0, 0, 255, 128,
                                        255, 0, 0, 255, 0, 0, 255, 128};
    // Blue has to stay at 255 beside an alpha of 128; a decoder that multiplied colour by alpha
    // would give about 128 there.
    EXPECT_EQ(std::vector<unsigned char>(image.getData(), image.getData() + 16),
              std::vector<unsigned char>(expected, expected + 16));
}

// A one-row PNG of colour type `colourType` (8 bits a sample) from its unfiltered samples,
// with a PLTE and a tRNS chunk when they are given: the kinds other programs write.
std::vector<unsigned char> oneRowPng(int colourType, int pixels, const std::string& samples,
                                     const std::string& palette = "",
                                     const std::string& transparency = "") {
    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
    // Appends one PNG chunk: a 4-byte length with the highest byte first, the 4-letter type, the
    // data and a 4-byte CRC. The length counts the data alone, so the 13-byte header is announced
    // as 13, not 17.
    auto chunk = [&png](const char* type, const std::string& data) {
        const auto length = static_cast<uint32_t>(data.size());
        for (int shift = 24; shift >= 0; shift -= 8) {
            png.push_back(static_cast<unsigned char>(length >> shift));
        }
        // The CRC covers the type and the data but not the length, so those two are joined first.
        const std::string body = std::string(type, 4) + data;
        png.insert(png.end(), body.begin(), body.end());
        const uLong crc =
            crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
        for (int shift = 24; shift >= 0; shift -= 8) {
            png.push_back(static_cast<unsigned char>(crc >> shift));
        }
    };
    // Just the last byte of the 4-byte width is filled, so `pixels` must lie between 1 and 255.
    // After the height of 1 come the bit depth, the colour type, and zeros for standard
    // compression, standard filtering and no interlacing.
    const std::string header = {
        0, 0, 0, static_cast<char>(pixels), 0, 0, 0, 1, 8, static_cast<char>(colourType), 0, 0, 0};
    chunk("IHDR", header);
    // PNG wants the palette before tRNS and both before the pixel data. An empty string leaves the
    // chunk out instead of writing one of length 0.
    if (!palette.empty()) {
        chunk("PLTE", palette);
    }
    if (!transparency.empty()) {
        chunk("tRNS", transparency);
    }
    // A PNG row starts with a byte that names its filter, so two RGB pixels make 1 + 6 = 7 bytes
    // before compression.
    const std::string row = std::string(1, '\0') + samples;  // filter type 0
    std::vector<unsigned char> packed(compressBound(static_cast<uLong>(row.size())));
    // Goes into compress as the room available and comes back as the number of bytes written,
    // which is what the IDAT chunk must hold.
    uLongf packedLength = packed.size();
    compress(packed.data(), &packedLength, reinterpret_cast<const Bytef*>(row.data()),
             static_cast<uLong>(row.size()));
    chunk("IDAT", std::string(packed.begin(), packed.begin() + static_cast<long>(packedLength)));
    chunk("IEND", "");
    return png;
}

// Grey, grey with alpha, palette pictures with and without transparency, and RGB with and
// without a transparent colour all come out as plain RGBA.
TEST(Image, EveryKindOfPngDecodesToRgba) {
    // Strings with a NUL inside carry an explicit length, or the palette indexes 0 and 1 would
    // arrive as an empty row. In the palette case with alpha, tRNS has the single entry 0x40 = 64,
    // so colour 0 gets alpha 64 and colour 1, without an entry, stays at 255. In the last case
    // tRNS holds the 16-bit samples 1, 2 and 3, which match the first pixel and make it
    // transparent.
    const struct {
        const char* what;
        std::vector<unsigned char> png;
        std::vector<unsigned char> rgba;  // of two pixels; a 0 alpha hides the colour
    } cases[] = {
        {"grey", oneRowPng(0, 2, "\x10\xf0"), {16, 16, 16, 255, 240, 240, 240, 255}},
        {"grey with alpha",
         oneRowPng(4, 2, std::string("\x10\x80\xf0\xff", 4)),
         {16, 16, 16, 128, 240, 240, 240, 255}},
        {"a palette",
         oneRowPng(3, 2, std::string("\x00\x01", 2), std::string("\xff\0\0\0\0\xff", 6)),
         {255, 0, 0, 255, 0, 0, 255, 255}},
        {"a palette with alpha",
         oneRowPng(3, 2, std::string("\x00\x01", 2), std::string("\xff\0\0\0\0\xff", 6), "\x40"),
         {255, 0, 0, 64, 0, 0, 255, 255}},
        {"RGB", oneRowPng(2, 2, "\x01\x02\x03\x04\x05\x06"), {1, 2, 3, 255, 4, 5, 6, 255}},
        {"RGB with a transparent colour",
         oneRowPng(2, 2, "\x01\x02\x03\x04\x05\x06", "", std::string("\0\x01\0\x02\0\x03", 6)),
         {0, 0, 0, 0, 4, 5, 6, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Image image;
        ASSERT_TRUE(image.initWithImageData(c.png.data(), c.png.size()));
        ASSERT_EQ(image.getWidth(), 2);
        ASSERT_EQ(image.getHeight(), 1);
        std::vector<unsigned char> decoded(image.getData(), image.getData() + 8);
        for (int pixel = 0; pixel < 2; ++pixel) {
            // The colour under alpha 0 is left open, so just the alpha of such a pixel is
            // compared. The first pixel of the last case comes this way.
            if (c.rgba[pixel * 4 + 3] == 0) {
                EXPECT_EQ(decoded[pixel * 4 + 3], 0) << "pixel " << pixel << " is transparent";
                continue;
            }
            EXPECT_EQ(std::vector<unsigned char>(decoded.begin() + pixel * 4,
                                                 decoded.begin() + pixel * 4 + 4),
                      std::vector<unsigned char>(c.rgba.begin() + pixel * 4,
                                                 c.rgba.begin() + pixel * 4 + 4))
                << "pixel " << pixel;
        }
    }
}

// `rgba` (`wide` × `high`) written by libpng itself, interlaced or not: interlaced pictures
// come in seven passes, which a row-by-row decoder must put together before it cuts.
std::vector<unsigned char> libpngPng(const std::vector<unsigned char>& rgba, int wide, int high,
                                     bool interlaced) {
    // With every filter allowed, libpng may choose a different one for each row. Filters refer to
    // bytes on the left and in the row above, so a decoder that cuts out a part still has to work
    // through pixels outside it.
    testsupport::PngKind kind;
    kind.interlaced = interlaced;
    kind.filters = PNG_ALL_FILTERS;
    return testsupport::writePng(rgba, wide, high, kind);
}

// The middle part of a picture is exactly the middle of the whole picture, whatever wrote
// it: rows and columns cut evenly from both ends, rounded outwards.
TEST(Image, APartIsExactlyTheMiddleOfTheWholePicture) {
    testsupport::TempDir dir;
    const std::vector<unsigned char> pixels = pattern(9, 7);
    Image source;
    ASSERT_TRUE(source.initWithRawData(pixels.data(), 9, 7));
    ASSERT_TRUE(source.saveToFile(dir.file("saved.jpg")));
    // The JPEG is read into memory here, before the loop below writes each entry to disk under its
    // name; for saved.jpg that puts the same bytes back.
    const struct {
        const char* name;
        std::vector<unsigned char> bytes;
    } files[] = {
        {"plain.png", libpngPng(pixels, 9, 7, false)},
        {"interlaced.png", libpngPng(pixels, 9, 7, true)},
        {"saved.jpg", readBytes(dir.file("saved.jpg"))},
    };
    // Half of 9 columns, centred, runs from 2.25 to 6.75; rounded outwards that is 2 up to 7, so
    // left is 2 and the width 5. For 0.3 of 7 rows, 2.45 to 4.55 becomes 2 up to 5, which is 3
    // rows. A share of 0 leaves the centre at 4.5 and 3.5, which widens to the pixel at 4, 3.
    const struct {
        engine::PicturePart part;
        engine::PartPlacement placement;  // of the 9 × 7 picture
        int wide;
        int high;
    } parts[] = {
        {{1.0f, 1.0f}, {9, 7, 0, 0}, 9, 7},
        {{0.5f, 0.5f}, {9, 7, 2, 1}, 5, 5},  // 4.5 of 9 and 3.5 of 7, rounded outwards
        {{1.0f, 0.3f}, {9, 7, 0, 2}, 9, 3},
        {{0.2f, 1.0f}, {9, 7, 3, 0}, 3, 7},
        {{0.0f, 0.0f}, {9, 7, 4, 3}, 1, 1},  // nothing asked for: the middle pixel
    };
    for (const auto& file : files) {
        ASSERT_FALSE(file.bytes.empty()) << file.name;
        std::FILE* out = std::fopen(dir.file(file.name).c_str(), "wb");
        ASSERT_NE(out, nullptr);
        std::fwrite(file.bytes.data(), 1, file.bytes.size(), out);
        std::fclose(out);
        // The reference is decoded from the same file, because JPEG changes pixel values and its
        // parts would not match the original pattern.
        Image whole;
        ASSERT_TRUE(whole.initWithImageFile(dir.file(file.name))) << file.name;
        for (const auto& c : parts) {
            SCOPED_TRACE(std::string(file.name) + " " + std::to_string(c.part.wideShare) + " x " +
                         std::to_string(c.part.highShare));
            Image part;
            ASSERT_TRUE(part.initWithImageFile(dir.file(file.name), c.part));
            ASSERT_EQ(part.getWidth(), c.wide);
            ASSERT_EQ(part.getHeight(), c.high);
            const engine::PartPlacement& at = part.getPlacement();
            EXPECT_EQ(at.fileWide, c.placement.fileWide);
            EXPECT_EQ(at.fileHigh, c.placement.fileHigh);
            EXPECT_EQ(at.left, c.placement.left);
            EXPECT_EQ(at.top, c.placement.top);
            for (int y = 0; y < c.high; ++y) {
                // The part's rows are packed at its own width, the whole picture's at 9 pixels.
                // The half-size part starts at pixel 1 * 9 + 2 = 11 of the whole, which is byte
                // 44.
                const unsigned char* row = part.getData() + static_cast<size_t>(y) * c.wide * 4;
                const unsigned char* inWhole =
                    whole.getData() + (static_cast<size_t>(at.top + y) * 9 + at.left) * 4;
                ASSERT_EQ(std::vector<unsigned char>(row, row + c.wide * 4),
                          std::vector<unsigned char>(inWhole, inWhole + c.wide * 4))
                    << "row " << y;
            }
        }
    }
    // The plain and interlaced files hold the very pixels they were written from.
    Image interlaced;
    // A mistake made alike in the part and in the whole would pass the loop above, so this file is
    // also held against the pattern itself.
    ASSERT_TRUE(interlaced.initWithImageFile(dir.file("interlaced.png")));
    EXPECT_EQ(
        std::vector<unsigned char>(interlaced.getData(), interlaced.getData() + pixels.size()),
        pixels);
}

// A part of a damaged picture fails as the whole picture does, leaving nothing behind.
TEST(Image, APartOfADamagedPngIsACleanFailure) {
    testsupport::TempDir dir;
    std::vector<unsigned char> bytes = libpngPng(pattern(9, 7), 9, 7, false);
    // The signature (8 bytes) and the header chunk (25), then the pixel data's chunk: its
    // first byte starts the compressed stream.
    ASSERT_GT(bytes.size(), 60u);
    // The chunk starts at byte 33 with a 4-byte length, so its type fills bytes 37 to 40 and its
    // data begin at 41. If another chunk came first, the change below would damage something else.
    ASSERT_EQ(std::string(bytes.begin() + 37, bytes.begin() + 41), "IDAT");
    // The low half of a zlib stream's first byte names the method, 8 for deflate. Flipping with
    // 0x5a turns that 8 into 2, and the chunk's CRC stops matching as well.
    bytes[41] ^= 0x5a;
    std::FILE* out = std::fopen(dir.file("damaged.png").c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
    testsupport::LogCapture log;
    Image part;
    EXPECT_FALSE(part.initWithImageFile(dir.file("damaged.png"), engine::PicturePart{0.5f, 0.5f}));
    EXPECT_EQ(part.getWidth(), 0);
    EXPECT_EQ(part.getData(), nullptr);
    EXPECT_EQ(log.countContaining({"damaged.png", "cannot decode the PNG picture"}), 1u);
}

TEST(Image, PngRoundTripKeepsEveryPixelAndAlphaOnRequest) {
    testsupport::TempDir dir;
    std::vector<unsigned char> pixels = pattern(7, 5);
    Image source;
    ASSERT_TRUE(source.initWithRawData(pixels.data(), 7, 5));

    struct Case {
        bool isToRGB;
        const char* name;
    } cases[] = {{false, "alpha.png"}, {true, "rgb.PNG"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(source.saveToFile(dir.file(c.name), c.isToRGB));
        std::vector<unsigned char> bytes = readBytes(dir.file(c.name));
        Image decoded;
        ASSERT_TRUE(decoded.initWithImageData(bytes.data(), bytes.size()));
        ASSERT_EQ(decoded.getWidth(), 7);
        ASSERT_EQ(decoded.getHeight(), 5);
        std::vector<unsigned char> expected = pixels;
        // The flag is part of the loop condition, so the alpha bytes at 3, 7, 11 and so on become
        // 255 for the RGB case alone. Otherwise the original alpha is expected back.
        for (size_t i = 3; c.isToRGB && i < expected.size(); i += 4) {
            expected[i] = 255;
        }
        EXPECT_EQ(
            std::vector<unsigned char>(decoded.getData(), decoded.getData() + expected.size()),
            expected);
    }
}

TEST(Image, JpegRoundTripKeepsSizeAndColours) {
    testsupport::TempDir dir;
    const int width = 32;
    const int height = 24;
    // Flat blocks survive JPEG well: left half orange, right half teal.
    std::vector<unsigned char> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bool left = x < width / 2;
            pixels.insert(pixels.end(), {static_cast<unsigned char>(left ? 240 : 20),
                                         static_cast<unsigned char>(left ? 140 : 160),
                                         static_cast<unsigned char>(left ? 20 : 150), 255});
        }
    }
    Image source;
    ASSERT_TRUE(source.initWithRawData(pixels.data(), width, height));
    for (const char* name : {"shot.jpg", "shot.jpeg", "SHOT.JPG"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(source.saveToFile(dir.file(name), false)) << "JPEG drops alpha by itself";
        std::vector<unsigned char> bytes = readBytes(dir.file(name));
        ASSERT_GE(bytes.size(), 3u);
        // These two bytes open a JPEG file. They show that the name chose the format, since
        // initWithImageData sees no name and would accept a PNG here too.
        EXPECT_EQ(bytes[0], 0xff);
        EXPECT_EQ(bytes[1], 0xd8);
        Image decoded;
        ASSERT_TRUE(decoded.initWithImageData(bytes.data(), bytes.size()));
        ASSERT_EQ(decoded.getWidth(), width);
        ASSERT_EQ(decoded.getHeight(), height);
        // Rows 2 and 21 and columns 3 and 28 keep clear of the colour change at column 16, where
        // JPEG loses most. The tolerance of 10 covers its loss in the flat areas.
        for (int y : {2, height - 3}) {
            for (int x : {3, width - 4}) {
                const unsigned char* got = decoded.getData() + (y * width + x) * 4;
                const unsigned char* want = pixels.data() + (y * width + x) * 4;
                for (int channel = 0; channel < 3; ++channel) {
                    EXPECT_NEAR(got[channel], want[channel], 10)
                        << x << "," << y << " channel " << channel;
                }
                EXPECT_EQ(got[3], 255);
            }
        }
    }
}

TEST(Image, SaveRefusesBadNamesAndLeavesNothingBehind) {
    testsupport::TempDir dir;
    std::vector<unsigned char> pixels = pattern(4, 4);
    Image image;
    ASSERT_TRUE(image.initWithRawData(pixels.data(), 4, 4));
    testsupport::LogCapture log;

    // The names fail for different reasons: empty, no extension, an extension that is not
    // supported, a dot that belongs to the folder, a folder that does not exist, and a path that
    // ends in a slash.
    const std::string bad[] = {"",
                               dir.file("no-extension"),
                               dir.file("picture.bmp"),
                               dir.file("dot.in/folder"),
                               dir.file("missing-folder/picture.png"),
                               dir.path() + "/"};
    for (const std::string& path : bad) {
        SCOPED_TRACE(path);
        log.clear();
        EXPECT_FALSE(image.saveToFile(path));
        EXPECT_EQ(log.lines().size(), 1u);
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "no partial file is left";

    Image empty;
    EXPECT_FALSE(empty.saveToFile(dir.file("empty.png")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("empty.png")));
}

TEST(Image, SavingOverAnOldFileReplacesItWhole) {
    testsupport::TempDir dir;
    std::string path = dir.write("cache.png", std::string(100000, 'x'));
    Image image;
    ASSERT_TRUE(image.initWithImageData(kHandMadePng.data(), kHandMadePng.size()));
    ASSERT_TRUE(image.saveToFile(path, false));
    std::vector<unsigned char> bytes = readBytes(path);
    Image again;
    EXPECT_TRUE(again.initWithImageData(bytes.data(), bytes.size()));
    // A single entry means that no temporary or backup file stays beside the saved picture.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);
}

std::vector<unsigned char> bytesOf(const std::string& text) {
    return std::vector<unsigned char>(text.begin(), text.end());
}

TEST(Image, BadDataGivesACleanFailure) {
    // In a PNG the width fills bytes 16 to 19 and the height bytes 20 to 23, highest byte first,
    // so a 1 at 17 or 21 adds 65536 to the 2 already there. The RGBA size is then over 17 billion
    // bytes, which in 32 bits would wrap to 1048592.
    std::vector<unsigned char> hugePng = kHandMadePng;
    hugePng[17] = 0x01;  // width 65538
    hugePng[21] = 0x01;  // height 65538
    // A start marker and a frame header that ends right after its height and width, both 0x7fff =
    // 32767. As RGBA that is 4294705156 bytes, just under 4 GiB.
    std::vector<unsigned char> wideJpegHeader = {0xff, 0xd8, 0xff, 0xc0, 0x00, 0x11,
                                                 0x08, 0x7f, 0xff, 0x7f, 0xff};
    std::vector<unsigned char> corruptPng = kHandMadePng;
    corruptPng[45] ^= 0xff;  // inside the compressed pixels

    struct Case {
        const char* name;
        std::vector<unsigned char> data;
    } cases[] = {
        {"empty", {}},
        {"text", bytesOf("<html>404 Not Found</html>")},
        {"truncated PNG",
         std::vector<unsigned char>(kHandMadePng.begin(), kHandMadePng.begin() + 40)},
        {"PNG signature only",
         std::vector<unsigned char>(kHandMadePng.begin(), kHandMadePng.begin() + 8)},
        {"corrupt PNG pixels", corruptPng},
        {"PNG claiming 65538 x 65538", hugePng},
        {"JPEG claiming 32767 x 32767", wideJpegHeader},
        {"JPEG start only", {0xff, 0xd8, 0xff, 0xe0, 0x00, 0x10, 'J', 'F', 'I', 'F'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::LogCapture log;
        Image image;
        // A good picture is loaded first, so the checks after the failed load show that its size
        // and pixels were dropped.
        ASSERT_TRUE(image.initWithImageData(kHandMadePng.data(), kHandMadePng.size()));
        EXPECT_FALSE(image.initWithImageData(c.data.data(), c.data.size()));
        EXPECT_EQ(image.getWidth(), 0) << "a failed load leaves the image empty";
        EXPECT_EQ(image.getData(), nullptr);
        EXPECT_EQ(log.lines().size(), 1u);
    }
    Image image;
    EXPECT_FALSE(image.initWithImageData(nullptr, 10));
    EXPECT_FALSE(image.initWithImageFile("no/such/picture.png"));
    EXPECT_FALSE(image.initWithRawData(nullptr, 2, 2));
    unsigned char pixel[4] = {};
    EXPECT_FALSE(image.initWithRawData(pixel, 0, 1));
    EXPECT_FALSE(image.initWithRawData(pixel, 1, -1));
}

TEST(Image, LoadsAFileThroughTheSearchPaths) {
    testsupport::TempDir dir;
    dir.write("common/avatar.png", std::string(kHandMadePng.begin(), kHandMadePng.end()));
    engine::FileUtils::getInstance()->setResourceRoot(dir.path());
    engine::FileUtils::getInstance()->setSearchPaths({"common"});
    Image image;
    // EXPECT and not ASSERT, because an ASSERT would return on failure before the two resets
    // below, and later tests would inherit this folder.
    EXPECT_TRUE(image.initWithImageFile("avatar.png"));
    EXPECT_EQ(image.getWidth(), 2);
    engine::FileUtils::getInstance()->setResourceRoot("");
    engine::FileUtils::getInstance()->setSearchPaths({});
}

}  // namespace
