#include <gtest/gtest.h>

#include "engine/base/Format.h"
#include "gameplay/BackgroundLayer.h"
#include "gameplay/GameWorld.h"
#include "platform/LocalTime.h"

namespace {

struct HourCase {
    int hour;
    const char* picture;
};

TEST(BackgroundLayer, SkyFollowsTheLocalHour) {
    GameWorld world;
    const HourCase cases[] = {
        {0, "bg_3.png"},  {5, "bg_3.png"},  {6, "bg_1.png"},  {12, "bg_1.png"},
        {13, "bg_2.png"}, {18, "bg_2.png"}, {19, "bg_3.png"}, {23, "bg_3.png"},
    };
    for (const HourCase& c : cases) {
        platform::setLocalHourSource([&c] { return c.hour; });
        BackgroundLayer* sky = BackgroundLayer::create();
        ASSERT_NE(sky, nullptr);
        EXPECT_EQ(sky->getBackgroundImage(), c.picture) << "hour " << c.hour;
        EXPECT_NE(sky->getBackGroundSprite(), nullptr) << "hour " << c.hour;
        EXPECT_EQ(world.countLogLines(engine::format("hour = %d", c.hour)), 1) << "hour " << c.hour;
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
    world.step(30);
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(sky->getBackgroundImage(), "bg_2.png");
    platform::setLocalHourSource({});
}

TEST(BackgroundLayer, IsBuiltEvenWithoutItsPicture) {
    GameWorld::Options options;
    options.pictures.erase("bg_1.png");
    GameWorld world(options);
    platform::setLocalHourSource([] { return 9; });
    BackgroundLayer* sky = BackgroundLayer::create();
    ASSERT_NE(sky, nullptr);
    world.getScene()->addChild(sky);
    world.step(2);
    platform::setLocalHourSource({});
}

}  // namespace
