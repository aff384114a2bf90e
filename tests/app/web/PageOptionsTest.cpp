// The frame a page picks for its viewport: a tall phone gets the 9:16 frame of its width,
// as a window gets the largest frame of the game's shape on its display. (Its address is
// read by the one option table: tests/app/common.)
#include "PageOptions.h"

#include <gtest/gtest.h>

namespace {

TEST(PageOptions, TheFrameIsTheLargestOfTheGamesShapeInTheViewportUnlessGiven) {
    const engine::Size shape(720.0f, 1280.0f);
    const struct {
        engine::Size viewport;
        float ratio;
        engine::Size frame;
    } cases[] = {
        {{393.0f, 727.0f}, 2.75f, {1080.0f, 1920.0f}},  // a Pixel 5, the browser's bars shown
        {{393.0f, 851.0f}, 2.75f, {1080.0f, 1920.0f}},  // 1080 x 2340: the same look
        {{480.0f, 1067.0f}, 3.0f, {1440.0f, 2560.0f}},  // 1440 x 3200
        {{1280.0f, 800.0f}, 2.0f, {900.0f, 1600.0f}},   // a tablet held landscape
        {{360.0f, 640.0f}, 2.0f, {720.0f, 1280.0f}},    // 16:9 at its own size
        {{10.0f, 10.0f}, 1.0f, {9.0f, 16.0f}},          // never nothing
    };
    for (const auto& c : cases) {
        const engine::Size frame = page_options::frameFor(c.viewport, c.ratio, shape, nullptr);
        EXPECT_EQ(frame.width, c.frame.width) << c.viewport.width << "x" << c.viewport.height;
        EXPECT_EQ(frame.height, c.frame.height) << c.viewport.width << "x" << c.viewport.height;
    }
    const engine::Size given(1080.0f, 2340.0f);
    const engine::Size frame = page_options::frameFor({393.0f, 727.0f}, 2.75f, shape, &given);
    EXPECT_EQ(frame.height, 2340.0f) << "a frame the address gives is kept as it is";
}

}  // namespace
