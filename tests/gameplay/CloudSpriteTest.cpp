#include "gameplay/CloudSprite.h"

#include "engine/scene/Scene.h"
#include "gameplay/GameWorld.h"
#include "shell/GameParams.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr float kWidth = 375;  // the visible width of the default world

struct CloudCase {
    int index;
    engine::Size picture;  // cloud_1 is 60 x 30, cloud_2 80 x 40, cloud_3 50 x 20
    int base;              // which cloudPosition
    float widthsRight;
};

engine::Vec2 basePosition(int base) {
    const GameParams* params = GameParams::getInstance();
    return base == 1   ? params->cloudPosition1
           : base == 2 ? params->cloudPosition2
                       : params->cloudPosition3;
}

TEST(CloudSprite, IndexPicksPictureAndStartingPlace) {
    GameWorld world;
    GameParams::getInstance()->initIphone6();
    const CloudCase cases[] = {
        {0, {60, 30}, 1, 0}, {1, {80, 40}, 2, 0}, {2, {50, 20}, 3, 0},
        {3, {60, 30}, 1, 1}, {5, {50, 20}, 3, 1}, {7, {80, 40}, 2, 2},
    };
    for (const CloudCase& c : cases) {
        CloudSprite* cloud = CloudSprite::create(c.index);
        ASSERT_NE(cloud, nullptr);
        const engine::Vec2 expected =
            basePosition(c.base) + engine::Vec2(kWidth * c.widthsRight, 0);
        EXPECT_EQ(cloud->getContentSize(), c.picture) << "index " << c.index;
        EXPECT_EQ(cloud->getPosition(), expected) << "index " << c.index;
        EXPECT_FLOAT_EQ(cloud->getMoveDuration(), (expected.x + c.picture.width / 2) / 15)
            << "index " << c.index;
    }
}

TEST(CloudSprite, DriftsLeftAndReentersTwoWidthsToTheRight) {
    GameWorld world;
    GameParams::getInstance()->initIphone6();
    CloudSprite* cloud = CloudSprite::create(1);  // cloud_2, 80 points wide
    world.getScene()->addChild(cloud);
    const engine::Vec2 start = cloud->getPosition();
    cloud->active();

    world.step(60);
    EXPECT_NEAR(cloud->getPositionX(), start.x - 15, 0.01f) << "15 points a second";

    // Off the left edge after (x + w/2) / 15 s, then back in at 2R - w/2.
    const int framesToLeave = static_cast<int>((start.x + 40) / 15 * 60);
    float lowest = start.x;
    float highest = start.x;
    for (int frame = 60; frame < framesToLeave + 30; ++frame) {
        world.step();
        lowest = std::min(lowest, cloud->getPositionX());
        highest = std::max(highest, cloud->getPositionX());
        ASSERT_EQ(cloud->getPositionY(), start.y) << "a cloud never changes height";
    }
    // The cloud is moved back inside the frame step that ends its drift, so frames see it
    // within one step (15 / 60 points) of -w/2 and of its way back in.
    EXPECT_NEAR(lowest, -40, 0.26f);
    EXPECT_NEAR(highest, 2 * kWidth - 40, 0.26f);
    EXPECT_FLOAT_EQ(cloud->getMoveDuration(), 2 * kWidth / 15);
    EXPECT_LT(cloud->getPositionX(), highest) << "drifting again";
}

TEST(CloudSprite, WithoutItsPictureStillDriftsAsNothing) {
    GameWorld::Options options;
    options.pictures.erase("cloud_3.png");
    GameWorld world(options);
    GameParams::getInstance()->initIphone6();
    CloudSprite* cloud = CloudSprite::create(2);
    ASSERT_NE(cloud, nullptr);
    world.getScene()->addChild(cloud);
    cloud->active();
    world.step(30);
    EXPECT_LT(cloud->getPositionX(), GameParams::getInstance()->cloudPosition3.x);
}

}  // namespace
