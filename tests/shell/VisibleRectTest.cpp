/*
 * Checks the anchor points of the visible area against the view's design resolution. With the
 * width fixed, the design width is kept and the visible height follows from the frame's shape, so
 * the design height has no effect on the expected numbers. One test covers the anchors for a
 * single view, and the other changes the view between two calls.
 */
#include "shell/VisibleRect.h"

#include "engine/director/Director.h"
#include "engine/director/ResolutionPolicy.h"
#include "engine/director/View.h"
#include "gameplay/GameWorld.h"

#include <gtest/gtest.h>

namespace {

TEST(VisibleRect, AnchorsOnThePhoneLayout) {
    GameWorld::Options options;
    options.frame = {720, 1280};
    options.design = {375, 667};
    GameWorld world(options);

    // 1280 / (720 / 375) = 666.67, rounded up.
    EXPECT_EQ(VisibleRect::getVisibleRect(), engine::Rect(0, 0, 375, 667));
    EXPECT_EQ(VisibleRect::top(), engine::Vec2(187.5f, 667));
    // Half of the rounded height, 667 / 2, and not half of 666.67.
    EXPECT_EQ(VisibleRect::right(), engine::Vec2(375, 333.5f));
    EXPECT_EQ(VisibleRect::center(), engine::Vec2(187.5f, 333.5f));
    EXPECT_EQ(VisibleRect::left(), engine::Vec2(0, 333.5f));
    EXPECT_EQ(VisibleRect::bottom(), engine::Vec2(187.5f, 0));
    EXPECT_EQ(VisibleRect::leftTop(), engine::Vec2(0, 667));
    EXPECT_EQ(VisibleRect::rightTop(), engine::Vec2(375, 667));
    EXPECT_EQ(VisibleRect::leftBottom(), engine::Vec2(0, 0));
    EXPECT_EQ(VisibleRect::rightBottom(), engine::Vec2(375, 0));
}

TEST(VisibleRect, FollowsTheViewAtEveryCall) {
    GameWorld::Options options;
    options.frame = {1080, 2340};
    options.design = {768, 1024};
    GameWorld world(options);
    // 2340 / (1080 / 768) = 1664, with no rounding needed.
    EXPECT_EQ(VisibleRect::rightTop(), engine::Vec2(768, 1664));

    // The frame stays the same and only the design changes, so a rectangle remembered from the
    // first call would still give 768x1664.
    engine::Director::getInstance()->getView()->setDesignResolutionSize(
        414, 736, engine::ResolutionPolicy::FixedWidth);
    EXPECT_EQ(VisibleRect::rightTop(), engine::Vec2(414, 897));  // ceil(2340 / (1080 / 414))
}

}  // namespace
