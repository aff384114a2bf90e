// The middle of an axis that a share of it covers: whole pixels, cut evenly from both ends.

#include "engine/base/PicturePart.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(PicturePart, TheMiddlePixelsAreCutEvenlyAndRoundedOutwards) {
    const struct {
        int size;
        float share;
        int first;
        int count;
    } cases[] = {
        {100, 1.0f, 0, 100},        {100, 0.5f, 25, 50}, {101, 0.5f, 25, 51},
        {10, 0.5f, 2, 6},  // 5 pixels wanted, 2.5 cut from each end: 2 are
        {3813, 0.6714f, 626, 2561}, {10, 1.5f, 0, 10},  // more than all of it: all of it
        {10, 0.0f, 4, 2},  // none asked for: the middle, two pixels of an even axis
        {9, -1.0f, 4, 1},           {1, 0.1f, 0, 1},     {0, 0.5f, 0, 0},
        {10, std::nanf(""), 0, 10},
    };
    for (const auto& c : cases) {
        int first = -1;
        int count = -1;
        engine::middlePixels(c.size, c.share, first, count);
        EXPECT_EQ(first, c.first) << c.size << " at " << c.share;
        EXPECT_EQ(count, c.count) << c.size << " at " << c.share;
        if (c.size > 0) {
            EXPECT_EQ(first + count + first, c.size) << "as many cut from each end";
        }
    }
}

TEST(PicturePart, OnlyAShareBelowOneOnEitherAxisIsAPart) {
    EXPECT_TRUE(engine::PicturePart{}.isWhole());
    EXPECT_TRUE((engine::PicturePart{1.0f, 2.0f}.isWhole()));
    EXPECT_FALSE((engine::PicturePart{0.99f, 1.0f}.isWhole()));
    EXPECT_FALSE((engine::PicturePart{1.0f, 0.5f}.isWhole()));
}

}  // namespace
