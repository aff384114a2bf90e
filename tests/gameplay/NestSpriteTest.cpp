/*
 * Checks how a nest slides, scrolls, holds an egg and reports to its delegate. Each fixture test
 * places nests in a running scene through addNest, steps fixed frames of 1/60 s and reads
 * positions, states and the recorder's lists. Random speeds are pinned by seeding before a nest
 * sets off, or by setting the direction to right, which the tests expect to use the base speed
 * alone. Loops over several cases take each nest out of the scene before the next one is added.
 */
#include "gameplay/NestSprite.h"

#include "engine/action/MoveBy.h"
#include "engine/scene/Scene.h"
#include "gameplay/EggSprite.h"
#include "gameplay/GameWorld.h"
#include "gameplay/Recorders.h"
#include "platform/Random.h"
#include "shell/GameParams.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The default pictures: a nest of 100 x 40 points on a 375-point-wide screen.
constexpr float kHalfWidth = 50;
constexpr float kHalfHeight = 20;
constexpr float kRight = 375;

class NestSpriteTest : public ::testing::Test {
protected:
    // Connects the recorder before the nest joins the scene, so no event of a test is missed. The
    // nest stands still until the test starts a movement.
    NestSprite* addNest(float x, float y) {
        NestSprite* nest = NestSprite::create();
        EXPECT_NE(nest, nullptr);
        nest->setDelegate(&recorder);
        nest->setPosition(x, y);
        world.getScene()->addChild(nest);
        return nest;
    }

    GameWorld world;
    NestRecorder recorder;
};

// Does not use the fixture, whose world writes every default picture. Erasing one entry from the
// options leaves the file out of the resource root, so creation has to fail with null.
TEST(NestSpriteFactory, GivesNullWithoutItsPicture) {
    GameWorld::Options options;
    options.pictures.erase("nest.png");
    GameWorld world(options);
    EXPECT_EQ(NestSprite::create(), nullptr);
}

TEST_F(NestSpriteTest, StartsWithTheDocumentedFields) {
    NestSprite* nest = addNest(100, 100);
    EXPECT_EQ(nest->getState(), NestState::None);
    EXPECT_TRUE(nest->isLeftDirection());
    EXPECT_EQ(nest->getAbove(), nullptr);
    EXPECT_EQ(nest->getBelow(), nullptr);
    EXPECT_EQ(nest->getEgg(), nullptr);
    EXPECT_EQ(nest->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(nest->getContentSize(), engine::Size(100, 40));
}

TEST_F(NestSpriteTest, SlidesBetweenTheEdgesInBothDirections) {
    platform::seedRandom(7);
    for (bool left : {true, false}) {
        NestSprite* nest = addNest(200, 300);
        nest->setLeftDirection(left);
        nest->doMove();
        float lowest = 1e9f;
        float highest = -1e9f;
        // Twelve seconds of frames, so that the nest has time to visit both edges. Its centre may
        // range from 50 to 375 - 50 = 325.
        for (int frame = 0; frame < 60 * 12; ++frame) {
            world.step();
            lowest = std::min(lowest, nest->getPositionX());
            highest = std::max(highest, nest->getPositionX());
            ASSERT_EQ(nest->getPositionY(), 300) << "a slide never changes the height";
        }
        // A nest turns inside a frame step, so frames see it within one step of each edge
        // (at most 200 / 60 points) and never past it.
        EXPECT_GE(lowest, kHalfWidth - 0.001f) << (left ? "left" : "right");
        EXPECT_LT(lowest, kHalfWidth + 3.5f) << (left ? "left" : "right");
        EXPECT_LE(highest, kRight - kHalfWidth + 0.001f) << (left ? "left" : "right");
        EXPECT_GT(highest, kRight - kHalfWidth - 3.5f) << (left ? "left" : "right");
        nest->removeFromParent();
    }
}

TEST_F(NestSpriteTest, SetsOffRightAtExactlyTheBaseSpeed) {
    NestSprite* nest = addNest(100, 300);
    nest->setLeftDirection(false);
    nest->doMove();
    world.step();
    // Read after one frame, so the measured stretch begins with the slide already under way. The
    // next 30 frames last half a second, hence the doubling below.
    const float start = nest->getPositionX();
    world.step(30);
    const float perSecond = (nest->getPositionX() - start) * 2;
    EXPECT_NEAR(perSecond, GameParams::getInstance()->nestSpeed, 0.01f);
}

TEST_F(NestSpriteTest, SetsOffLeftAtARandomSpeedWithinItsRange) {
    const GameParams* params = GameParams::getInstance();
    const float slowest = params->nestSpeed;
    // The top of the range adds up the random parts: 9 + nestSpeedBonusRange is the largest bonus
    // unexpectedVelocity gives, as the bonus test checks, and 49 is the most the other part may
    // add.
    const float fastest =
        params->nestSpeed + 49 + 9 + static_cast<float>(params->nestSpeedBonusRange);
    bool sawDifferentSpeeds = false;
    float firstSpeed = -1;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        // A new seed for each start gives twelve different but repeatable draws. Without it a
        // failure could not be reproduced.
        platform::seedRandom(seed);
        // Starts at the right edge, centre at 325, which leaves the whole 275 points of travel to
        // the left for the measurement.
        NestSprite* nest = addNest(kRight - kHalfWidth, 300);
        nest->doMove();
        world.step();
        const float start = nest->getPositionX();
        world.step(30);
        const float speed = (start - nest->getPositionX()) * 2;
        EXPECT_GE(speed, slowest - 0.01f);
        EXPECT_LE(speed, fastest + 0.01f);
        // The first speed is the reference. One later start that differs by more than 0.5 points
        // per second is enough to show that the speed is drawn anew.
        if (firstSpeed < 0) {
            firstSpeed = speed;
        } else if (std::abs(speed - firstSpeed) > 0.5f) {
            sawDifferentSpeeds = true;
        }
        nest->removeFromParent();
    }
    EXPECT_TRUE(sawDifferentSpeeds);
}

TEST_F(NestSpriteTest, SentLeftFromTheLeftEdgeTurnsBackAtOnce) {
    platform::seedRandom(3);
    NestSprite* nest = addNest(kHalfWidth, 300);
    nest->doMove();
    float previous = nest->getPositionX();
    for (int frame = 0; frame < 10; ++frame) {
        world.step();
        // Standing at the left edge, the nest has no way left to go, so it must not move further
        // left in any frame, nor wait there: after ten frames it has to be right of the edge.
        ASSERT_GE(nest->getPositionX(), previous) << "frame " << frame;
        previous = nest->getPositionX();
    }
    EXPECT_GT(nest->getPositionX(), kHalfWidth);
}

TEST_F(NestSpriteTest, SpeedBonusComesInAboutSixteenStartsOfThirty) {
    platform::seedRandom(11);
    NestSprite* nest = addNest(100, 100);
    int withBonus = 0;
    // The two extremes start beyond the expected values, so the first bonus replaces both. A draw
    // of 0 means no bonus and is kept out of them, otherwise the smallest would be 0 instead of
    // 10.
    int smallest = 1000;
    int largest = 0;
    const int draws = 3000;
    for (int i = 0; i < draws; ++i) {
        const int bonus = nest->unexpectedVelocity();
        if (bonus != 0) {
            ++withBonus;
            smallest = std::min(smallest, bonus);
            largest = std::max(largest, bonus);
        }
    }
    // 16 in 30 of 3000 is 1600; the spread of a fair draw is about 27.
    EXPECT_NEAR(withBonus, 1600, 120);
    EXPECT_EQ(smallest, 10);
    EXPECT_EQ(largest, 9 + GameParams::getInstance()->nestSpeedBonusRange);
}

TEST_F(NestSpriteTest, ReportsLeavingTheScreenOnlyWhenWhollyBelowIt) {
    struct Case {
        float distance;
        bool reported;
    };
    // From y = 100 the nest's centre ends at 100 - distance; the bottom edge is at -h/2 = -20.
    for (const Case& c :
         {Case{120, true}, Case{119.99f, false}, Case{150, true}, Case{50, false}}) {
        // The recorder is shared by the cases, so the reports of the previous nest are dropped
        // first. At distance 120 the centre stops at -20 and the top edge at 0, which already
        // counts as gone; at 119.99 a sliver of 0.01 points remains and nothing is reported.
        recorder.disabled.clear();
        NestSprite* nest = addNest(200, 100);
        nest->doMoveDown(c.distance);
        world.step(60);
        EXPECT_EQ(nest->getPositionY(), 100 - c.distance);
        EXPECT_EQ(recorder.disabled.size(), c.reported ? 1u : 0u) << "distance " << c.distance;
        nest->removeFromParent();
    }
}

TEST_F(NestSpriteTest, ScrollsDownAtTheScrollSpeedThenSlidesOn) {
    NestSprite* nest = addNest(200, 300);
    nest->setLeftDirection(false);
    const float distance = GameParams::getInstance()->nestScrollSpeed / 2;  // half a second
    nest->doMoveDown(distance);
    // A quarter of a second is half of the scroll, so half of the distance is done. The next 16
    // frames make 31 in all, one more than the scroll needs, so rounding of the frame times cannot
    // leave it unfinished.
    world.step(15);
    EXPECT_EQ(nest->getPositionX(), 200) << "no slide while scrolling";
    EXPECT_NEAR(nest->getPositionY(), 300 - distance / 2, 0.01f);
    world.step(16);
    EXPECT_EQ(nest->getPositionY(), 300 - distance);
    world.step(10);
    EXPECT_GT(nest->getPositionX(), 200) << "slides on to the right after the scroll";
    EXPECT_EQ(nest->getPositionY(), 300 - distance);
}

TEST_F(NestSpriteTest, MovesUpAtOnceOrOnlyRestartsItsSlide) {
    for (bool keep : {false, true}) {
        NestSprite* nest = addNest(120, 100);
        nest->setLeftDirection(false);
        nest->doMoveUp(500, keep);
        // With keep set the height stays at 100 and only the slide starts; otherwise the nest is
        // at 500 before any frame has run.
        EXPECT_EQ(nest->getPosition(), engine::Vec2(120, keep ? 100 : 500)) << "keep " << keep;
        world.step(10);
        EXPECT_GT(nest->getPositionX(), 120) << "keep " << keep;
        EXPECT_EQ(nest->getPositionY(), keep ? 100 : 500);
        nest->removeFromParent();
    }
}

TEST_F(NestSpriteTest, StopFreezesTheNest) {
    NestSprite* nest = addNest(120, 100);
    nest->doMove();
    world.step(5);
    nest->doStop();
    const engine::Vec2 frozen = nest->getPosition();
    world.step(30);
    EXPECT_EQ(nest->getPosition(), frozen);
}

TEST_F(NestSpriteTest, LettingGoAlwaysEmptiesAndReports) {
    NestSprite* nest = addNest(120, 100);
    EggSprite* egg = EggSprite::create();
    world.getScene()->addChild(egg);

    nest->setEgg(egg);
    EXPECT_EQ(nest->getState(), NestState::Holding);
    EXPECT_EQ(nest->getEgg(), egg);
    EXPECT_TRUE(recorder.passed.empty());

    nest->setEgg(nullptr);
    nest->setEgg(nullptr);  // a nest without an egg still reports
    EXPECT_EQ(nest->getState(), NestState::Empty);
    EXPECT_EQ(nest->getEgg(), nullptr);
    // Two calls with null give two reports, although the second found no egg to let go. Taking the
    // egg in gave none.
    EXPECT_EQ(recorder.passed, (std::vector<NestSprite*>{nest, nest}));

    nest->doRestart();
    EXPECT_EQ(nest->getState(), NestState::Ready);
}

TEST_F(NestSpriteTest, SeatedEggRidesAtTheSeatHeight) {
    NestSprite* nest = addNest(120, 100);
    EggSprite* egg = EggSprite::create();
    world.getScene()->addChild(egg);
    egg->setPosition(10, 10);
    nest->setEgg(egg);
    EXPECT_EQ(egg->getPosition(), engine::Vec2(10, 10)) << "seating alone does not move the egg";

    // The egg's centre sits half a nest height plus the seat offset above the nest's centre.
    const float seatAbove = kHalfHeight + GameParams::getInstance()->eggSeatOffset;
    nest->runAction(engine::MoveBy::create(0.5f, engine::Vec2(60, -30)));
    // The move takes 30 of the 40 frames, so the egg is checked both while the nest moves and
    // after it has stopped. Exact equality in each frame means the egg may not lag a frame behind.
    for (int frame = 0; frame < 40; ++frame) {
        world.step();
        ASSERT_EQ(egg->getPositionX(), nest->getPositionX());
        ASSERT_EQ(egg->getPositionY(), nest->getPositionY() + seatAbove);
    }
    EXPECT_EQ(nest->getPosition(), engine::Vec2(180, 70));
}

}  // namespace
