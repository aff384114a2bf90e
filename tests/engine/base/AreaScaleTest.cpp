// The area filter that shrinks pictures at load: each pixel of the result is the average of
// what it covers, colours weighted by their alpha, and nothing is made of a bad request.

#include "engine/base/AreaScale.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Pixels = std::vector<unsigned char>;

// Builds a picture of one colour, four bytes a pixel in the order red, green, blue, alpha, with no
// padding between rows.
Pixels solid(int wide, int high, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    Pixels rgba;
    for (int i = 0; i < wide * high; ++i) {
        rgba.insert(rgba.end(), {r, g, b, a});
    }
    return rgba;
}

TEST(AreaScale, AveragesWhatEachPixelCovers) {
    // Both pictures are rows of RGBA bytes; `source` must hold wide * high pixels and `expected`
    // toWide * toHigh.
    struct Case {
        const char* name;
        Pixels source;
        int wide, high, toWide, toHigh;
        Pixels expected;
    };
    // Three into two: each result covers 1.5 pixels, so red is (90 + 30 / 2) / 1.5 = 70, then (30
    // / 2 + 0) / 1.5 = 10. Weighing by alpha: red is 200 * 255 / (255 + 85) = 150, blue 200 * 85 /
    // 340 = 50, and alpha is the plain mean, 170. Five into three: the last covers 2/3 of 90 and
    // all of 150, so 210 / (5/3) = 126. With only transparent pixels the weights sum to 0, and the
    // result is zero.
    const Case cases[] = {
        {"four opaque pixels into one: their mean",
         {0, 0, 0, 255, 200, 0, 0, 255, 0, 100, 0, 255, 0, 0, 40, 255},
         2,
         2,
         1,
         1,
         {50, 25, 10, 255}},
        {"three into two: a whole pixel and half the middle one each",
         {90, 0, 0, 255, 30, 0, 0, 255, 0, 0, 0, 255},
         3,
         1,
         2,
         1,
         {70, 0, 0, 255, 10, 0, 0, 255}},
        {"an opaque pixel beside a transparent one keeps its colour at half alpha",
         {220, 40, 10, 255, 0, 0, 0, 0},
         2,
         1,
         1,
         1,
         {220, 40, 10, 128}},
        {"colours weigh by their alpha",
         {200, 0, 0, 255, 0, 0, 200, 85},
         2,
         1,
         1,
         1,
         {150, 0, 50, 170}},
        {"down a column, a see-through row weighs by its alpha beside an opaque one",
         {200, 0, 0, 255, 0, 0, 200, 85},
         1,
         2,
         1,
         1,
         {150, 0, 50, 170}},
        {"and so it does above one",
         {0, 0, 200, 85, 200, 0, 0, 255},
         1,
         2,
         1,
         1,
         {150, 0, 50, 170}},
        {"five into three: the last pixel covers less than the middle one",
         {0, 0, 0, 255, 30, 0, 0, 255, 60, 0, 0, 255, 90, 0, 0, 255, 150, 0, 0, 255},
         5,
         1,
         3,
         1,
         {12, 0, 0, 255, 60, 0, 0, 255, 126, 0, 0, 255}},
        {"only transparent pixels make a transparent one",
         {10, 20, 30, 0, 40, 50, 60, 0},
         2,
         1,
         1,
         1,
         {0, 0, 0, 0}},
        {"the same size is a copy", {1, 2, 3, 4, 5, 6, 7, 8}, 2, 1, 2, 1, {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pixels out;
        ASSERT_TRUE(
            engine::shrinkRgbaByArea(c.source.data(), c.wide, c.high, c.toWide, c.toHigh, out));
        EXPECT_EQ(out, c.expected);
    }
}

TEST(AreaScale, OneColourStaysThatColourAtEverySize) {
    // Neither 97 nor 61 divides evenly into most of the sizes below, so pixels are split between
    // neighbours, and the shares must still add up to the exact colour.
    const Pixels sky = solid(97, 61, 90, 160, 230, 255);
    // Partly transparent: multiplying by alpha 77 and dividing again must not shift a colour by
    // even one step.
    const Pixels veil = solid(97, 61, 20, 30, 40, 77);
    for (const auto& [wide, high] :
         {std::pair{96, 60}, std::pair{50, 31}, std::pair{13, 61}, std::pair{1, 1}}) {
        SCOPED_TRACE(std::to_string(wide) + "x" + std::to_string(high));
        Pixels out;
        ASSERT_TRUE(engine::shrinkRgbaByArea(sky.data(), 97, 61, wide, high, out));
        EXPECT_EQ(out, solid(wide, high, 90, 160, 230, 255));
        // `out` still holds the previous result, which must be replaced, not added to.
        ASSERT_TRUE(engine::shrinkRgbaByArea(veil.data(), 97, 61, wide, high, out));
        EXPECT_EQ(out, solid(wide, high, 20, 30, 40, 77));
    }
}

TEST(AreaScale, AnEdgeLandsWhereItWas) {
    // Black on the left 40 columns, white on the right 60: shrunk to half, the edge falls
    // on column 20, every column left of it black and every one right of it white.
    Pixels source;
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 100; ++x) {
            // Two source columns go into each result column, so the edge at 40 falls exactly
            // between columns 19 and 20 and no grey column appears.
            const uint8_t v = x < 40 ? 0 : 255;
            source.insert(source.end(), {v, v, v, 255});
        }
    }
    Pixels out;
    ASSERT_TRUE(engine::shrinkRgbaByArea(source.data(), 100, 10, 50, 5, out));
    for (int x = 0; x < 50; ++x) {
        // Reads the red byte of the middle row, row 2 of 5, at 50 pixels a row and 4 bytes a
        // pixel.
        EXPECT_EQ(out[static_cast<size_t>(2 * 50 + x) * 4], x < 20 ? 0 : 255) << "column " << x;
    }
}

TEST(AreaScale, RefusesWhatItCannotDo) {
    const Pixels four = solid(2, 2, 1, 2, 3, 255);
    // Starts with one byte in it, so the checks for an empty result show that a refusal clears
    // what was there.
    Pixels out{9};
    EXPECT_FALSE(engine::shrinkRgbaByArea(nullptr, 2, 2, 1, 1, out));
    EXPECT_TRUE(out.empty());
    // Growing in one direction is refused even when the other keeps its size; the calls after
    // these try a zero in the target and in the source.
    EXPECT_FALSE(engine::shrinkRgbaByArea(four.data(), 2, 2, 3, 2, out)) << "wider";
    EXPECT_FALSE(engine::shrinkRgbaByArea(four.data(), 2, 2, 2, 3, out)) << "taller";
    EXPECT_FALSE(engine::shrinkRgbaByArea(four.data(), 2, 2, 0, 1, out));
    EXPECT_FALSE(engine::shrinkRgbaByArea(four.data(), 0, 2, 1, 1, out));
    EXPECT_TRUE(out.empty());
}

}  // namespace
