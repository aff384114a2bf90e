/*
 * Each test fakes the local hour, builds a layer and checks the picture chosen, the number of hour
 * reads, or that a missing picture still yields a layer. The hour source is set before create(),
 * which reads it while building.
 */
#include "gameplay/BackgroundLayer.h"

#include "engine/base/Format.h"
#include "gameplay/GameWorld.h"
#include "platform/LocalTime.h"

#include <gtest/gtest.h>

namespace {

struct HourCase {
    const char* clock;  // the local time; the sky reads only its hour
    int hour;
    const char* picture;
};

TEST(BackgroundLayer, SkyFollowsTheLocalHour) {
    GameWorld world;
    // Cases sit on both sides of each change: hour 5 gives bg_3, 6 gives bg_1, 13 bg_2 and 19 bg_3
    // again.
    const HourCase cases[] = {
        {"00:00", 0, "bg_3.png"},  {"05:59", 5, "bg_3.png"},  {"06:00", 6, "bg_1.png"},
        {"12:59", 12, "bg_1.png"}, {"13:00", 13, "bg_2.png"}, {"18:59", 18, "bg_2.png"},
        {"19:00", 19, "bg_3.png"}, {"23:59", 23, "bg_3.png"},
    };
    for (const HourCase& c : cases) {
        platform::setLocalHourSource([&c] { return c.hour; });
        BackgroundLayer* sky = BackgroundLayer::create();
        ASSERT_NE(sky, nullptr);
        EXPECT_EQ(sky->getBackgroundImage(), c.picture) << c.clock;
        EXPECT_NE(sky->getBackGroundSprite(), nullptr) << c.clock;
        // The cases share one world, so keep the hours distinct or this count could reach 2.
        EXPECT_EQ(world.countLogLines(engine::format("hour = %d", c.hour)), 1) << c.clock;
    }
    platform::setLocalHourSource({});
}

TEST(BackgroundLayer, ReadsTheHourOnceWhenBuilt) {
    GameWorld world;
    int reads = 0;
    platform::setLocalHourSource([&reads] {
        ++reads;
        return 13;
    });
    BackgroundLayer* sky = BackgroundLayer::create();
    world.getScene()->addChild(sky);
    // An hour read on every frame would push the count past 1 here.
    world.step(30);
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(sky->getBackgroundImage(), "bg_2.png");
    // The source refers to the local counter, so it is replaced before that goes out of scope.
    platform::setLocalHourSource({});
}

TEST(BackgroundLayer, IsBuiltEvenWithoutItsPicture) {
    GameWorld::Options options;
    options.pictures.erase("bg_1.png");
    GameWorld world(options);
    // Hour 9 selects bg_1.png, the picture erased above.
    platform::setLocalHourSource([] { return 9; });
    BackgroundLayer* sky = BackgroundLayer::create();
    ASSERT_NE(sky, nullptr);
    world.getScene()->addChild(sky);
    world.step(2);
    platform::setLocalHourSource({});
}

}  // namespace
