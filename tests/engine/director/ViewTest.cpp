/*
 * Checks how a view fits a design size to a frame, converts between window pixels and design
 * points, and refuses sizes it cannot use. Under FixedWidth the scale is frame width over design
 * width, used on both axes, and the visible height is the frame height divided by that scale,
 * rounded up. View, Director and the static visibleSizeFor() must agree on the result.
 */
#include "engine/director/View.h"

#include "engine/director/Director.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using namespace engine;

namespace {

struct FixedWidthCase {
    Size frame;
    Size design;
    Size visible;
    float scale;
};

// GoogleTest finds this by its name and argument types and uses it to show a case in its messages.
void PrintTo(const FixedWidthCase& c, std::ostream* os) {
    *os << c.frame.width << "x" << c.frame.height;
}

class FixedWidth : public ::testing::TestWithParam<FixedWidthCase> {};

TEST_P(FixedWidth, WidthFillsTheFrameAndTheHeightIsRoundedUp) {
    const FixedWidthCase& c = GetParam();
    testsupport::HeadlessEngine engine(c.frame, c.design);
    View* view = engine.view();
    EXPECT_EQ(view->getFrameSize(), c.frame);
    EXPECT_EQ(view->getVisibleSize(), c.visible);
    EXPECT_EQ(view->getVisibleOrigin(), Vec2::ZERO);
    EXPECT_FLOAT_EQ(view->getScaleX(), c.scale);
    EXPECT_FLOAT_EQ(view->getScaleY(), c.scale);
    EXPECT_EQ(Director::getInstance()->getVisibleSize(), c.visible);
    EXPECT_EQ(Director::getInstance()->getWinSize(), c.visible);
    // Known before the view is made, as a launch needs it while the renderer starts.
    EXPECT_EQ(View::visibleSizeFor(c.frame, c.design, ResolutionPolicy::FixedWidth), c.visible);
}

// For 480x800 on a 320-wide design the scale is 1.5 and the height 533.33, giving 534; rounding to
// nearest would give 533, so this row pins the rounding up. 1080x2340 divides exactly to 1664 and
// must not gain a point.
INSTANTIATE_TEST_SUITE_P(
    Screens, FixedWidth,
    ::testing::Values(FixedWidthCase{{720, 1280}, {375, 667}, {375, 667}, 1.92f},
                      FixedWidthCase{{1080, 2340}, {768, 1024}, {768, 1664}, 1.40625f},
                      FixedWidthCase{{640, 960}, {320, 480}, {320, 480}, 2.0f},
                      FixedWidthCase{{1440, 3040}, {320, 480}, {320, 676}, 4.5f},
                      FixedWidthCase{{480, 800}, {320, 480}, {320, 534}, 1.5f}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores and must be unique. The casts
        // to int matter: to_string() of a float would put a decimal point in the name.
        const FixedWidthCase& c = info.param;
        return std::to_string(static_cast<int>(c.frame.width)) + "x" +
               std::to_string(static_cast<int>(c.frame.height)) + "_design" +
               std::to_string(static_cast<int>(c.design.width));
    });

TEST(ViewConversion, WindowPixelsBecomeDesignPointsFromTheBottomLeft) {
    testsupport::HeadlessEngine engine({720, 1280}, {375, 667});
    View* view = engine.view();
    struct Case {
        Vec2 pixel;
        Vec2 point;
    };
    // Pixels count down from the top and points up from the bottom, so pixel y 1280 is point y 0.
    // The top edge is 1280 / 1.92 = 666.67, not the rounded visible height of 667.
    const Case cases[] = {
        {{0.0f, 1280.0f}, {0.0f, 0.0f}},
        {{720.0f, 1280.0f}, {375.0f, 0.0f}},
        {{360.0f, 640.0f}, {187.5f, 1280.0f / 1.92f / 2.0f}},
        {{0.0f, 0.0f}, {0.0f, 1280.0f / 1.92f}},
    };
    for (const Case& c : cases) {
        const Vec2 point = view->convertToDesign(c.pixel);
        EXPECT_NEAR(point.x, c.point.x, 1e-3f);
        EXPECT_NEAR(point.y, c.point.y, 1e-3f);
        const Vec2 back = view->convertToPixels(point);
        EXPECT_NEAR(back.x, c.pixel.x, 1e-3f);
        EXPECT_NEAR(back.y, c.pixel.y, 1e-3f);
    }
}

TEST(ViewConversion, ABadDesignSizeIsRefusedAndTheOldOneKept) {
    testsupport::HeadlessEngine engine({720, 1280}, {375, 667});
    // Each call has one bad value, a zero width and then a negative height, so both dimensions are
    // shown to be checked.
    engine.view()->setDesignResolutionSize(0.0f, 480.0f, ResolutionPolicy::FixedWidth);
    engine.view()->setDesignResolutionSize(320.0f, -1.0f, ResolutionPolicy::FixedWidth);
    EXPECT_EQ(engine.view()->getVisibleSize(), Size(375, 667));
}

TEST(ViewCreation, AnImpossibleFrameGivesNoView) {
    ViewSettings settings;
    settings.headless = true;
    // The height is usable in all three, so the width alone must cause the refusal: zero, negative
    // or far too large.
    for (const Size& frame : {Size(0, 100), Size(-5, 100), Size(100000, 100)}) {
        settings.frameSize = frame;
        EXPECT_EQ(View::createWithSettings("bad", settings), nullptr);
    }
}

}  // namespace
