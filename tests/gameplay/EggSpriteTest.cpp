#include "gameplay/EggSprite.h"

#include "engine/scene/Scene.h"
#include "gameplay/GameWorld.h"
#include "gameplay/NestSprite.h"
#include "gameplay/Recorders.h"
#include "shell/GameParams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

namespace {

// Default pictures: nests of 100 x 40 points, so a target's edges are its x +- 50 and its
// landing line is its y + 20 + eggSeatOffset (-20 on the common profile): its y itself.
constexpr float kNestHalfWidth = 50;

/// An egg seated in a still nest at (100, 100) that aims at a still nest above it.
class EggSpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        home = makeNest(100, 100);
        target = makeNest(100, 100 + GameParams::getInstance()->nestSpacing);
        egg = EggSprite::create();
        ASSERT_NE(egg, nullptr);
        world.getScene()->addChild(egg, 2);
        egg->setDelegate(&eggEvents);
        egg->setState(EggState::Ready);
        home->setEgg(egg);
        egg->setCurrentNest(home);
        egg->setNestTarget(target);
        home->setPosition(100, 100);  // seats the egg
    }

    NestSprite* makeNest(float x, float y) {
        NestSprite* nest = NestSprite::create();
        nest->setDelegate(&nestEvents);
        nest->setPosition(x, y);
        world.getScene()->addChild(nest, 3);
        return nest;
    }

    /// Steps until the egg rests, dies or `frames` have run; returns the frames stepped.
    int stepUntilSettled(int frames = 300) {
        for (int frame = 1; frame <= frames; ++frame) {
            world.step();
            if (egg->getState() == EggState::Landed || egg->getState() == EggState::Dead) {
                return frame;
            }
        }
        return frames;
    }

    GameWorld world;
    NestRecorder nestEvents;
    EggRecorder eggEvents;
    NestSprite* home = nullptr;
    NestSprite* target = nullptr;
    EggSprite* egg = nullptr;
};

TEST(EggSpriteFactory, AnchorsAtTheBottomMiddleOrGivesNull) {
    {
        GameWorld world;
        EggSprite* egg = EggSprite::create();
        ASSERT_NE(egg, nullptr);
        EXPECT_EQ(egg->getAnchorPoint(), engine::Vec2(0.5f, 0.0f));
        EXPECT_EQ(egg->getState(), EggState::None);
        EXPECT_TRUE(egg->isAvailabel());
    }
    GameWorld::Options options;
    options.pictures.erase("egg.png");
    GameWorld world(options);
    EXPECT_EQ(EggSprite::create(), nullptr);
}

TEST_F(EggSpriteTest, SitsInItsNestAtTheSeatHeight) {
    EXPECT_EQ(egg->getPosition(),
              engine::Vec2(100, 100 + 20 + GameParams::getInstance()->eggSeatOffset));
}

struct LandingCase {
    const char* name;
    float targetX;
    bool lands;
};

void PrintTo(const LandingCase& c, std::ostream* out) {
    *out << c.name;
}

class EggLandingTest : public EggSpriteTest, public ::testing::WithParamInterface<LandingCase> {};

// The egg falls at x = 100; the target's edges are its x -+ 50, both inclusive.
INSTANTIATE_TEST_SUITE_P(
    Edges, EggLandingTest,
    ::testing::Values(LandingCase{"StraightAbove", 100, true},
                      LandingCase{"OnTheLeftEdge", 100 + kNestHalfWidth, true},
                      LandingCase{"OnTheRightEdge", 100 - kNestHalfWidth, true},
                      LandingCase{"JustPastTheLeftEdge", 100 + kNestHalfWidth + 0.5f, false},
                      LandingCase{"JustPastTheRightEdge", 100 - kNestHalfWidth - 0.5f, false}),
    [](const ::testing::TestParamInfo<LandingCase>& info) { return std::string(info.param.name); });

TEST_P(EggLandingTest, LandsOnlyWhenTheTargetIsUnderItAtTheLandingLine) {
    target->setPosition(GetParam().targetX, target->getPositionY());
    egg->doJump();
    stepUntilSettled();
    if (GetParam().lands) {
        ASSERT_EQ(egg->getState(), EggState::Landed);
        EXPECT_EQ(eggEvents.landedOn, (std::vector<NestSprite*>{target}));
        EXPECT_EQ(egg->getCurrentNest(), target);
        EXPECT_EQ(egg->getNestTarget(), nullptr) << "the next target is the new nest's above";
        EXPECT_EQ(target->getEgg(), egg);
        EXPECT_EQ(target->getState(), NestState::Holding);
        // Stopped on the step that crossed the line (a fall step is 1200 / 60 = 20 points).
        EXPECT_LE(egg->getPositionY(), target->getPositionY());
        EXPECT_GT(egg->getPositionY(), target->getPositionY() - 21);
        EXPECT_EQ(eggEvents.died, 0);
    } else {
        EXPECT_EQ(egg->getState(), EggState::Dead);
        EXPECT_TRUE(eggEvents.landedOn.empty());
        EXPECT_EQ(eggEvents.died, 1);
        EXPECT_EQ(egg->getPositionY(), 0) << "a miss falls on to the bottom";
        EXPECT_EQ(target->getEgg(), nullptr);
    }
}

TEST_F(EggSpriteTest, RisesToHalfASpacingAboveTheTargetThenFalls) {
    const GameParams* params = GameParams::getInstance();
    target->setPosition(300, target->getPositionY());  // out of reach: the egg falls to the bottom
    const float apex = target->getPositionY() + params->nestSpacing / 2;
    const float start = egg->getPositionY();
    // Rise from the seat: 1.5 spacings minus half a nest minus the seat offset.
    EXPECT_EQ(apex - start, 1.5f * params->nestSpacing - 20 - params->eggSeatOffset);

    egg->doJump();
    EXPECT_EQ(egg->getState(), EggState::Jumping);
    EXPECT_EQ(egg->getTargetPosition(), engine::Vec2(100, apex));
    float highest = start;
    float lowestScaleY = 1;
    for (int frame = 0; frame < 200 && egg->getState() != EggState::Dead; ++frame) {
        world.step();
        highest = std::max(highest, egg->getPositionY());
        lowestScaleY = std::min(lowestScaleY, egg->getScaleY());
        ASSERT_EQ(egg->getPositionX(), 100) << "the egg never moves sideways";
    }
    // The top is passed inside a step: the fall starts with the time left over.
    EXPECT_LE(highest, apex);
    EXPECT_GT(highest, apex - 21);
    EXPECT_NEAR(lowestScaleY, 0.75f, 0.02f) << "the squash";
    EXPECT_EQ(egg->getScaleX(), 1.0f);
    EXPECT_EQ(egg->getScaleY(), 1.0f);
    EXPECT_EQ(egg->getState(), EggState::Dead);
    EXPECT_EQ(egg->getPositionY(), 0);
}

TEST_F(EggSpriteTest, TheStepThatReachesTheBottomKillsBeforeTheLandingTest) {
    // A landing line a hair above y = 0: only the last step of the fall reaches it, and that
    // step reaches y = 0 too. The egg is under the target all the way down.
    target->setPosition(100, 0.001f);
    egg->doJump();
    stepUntilSettled();
    EXPECT_EQ(egg->getState(), EggState::Dead);
    EXPECT_EQ(eggEvents.died, 1);
    EXPECT_TRUE(eggEvents.landedOn.empty());
    EXPECT_EQ(target->getEgg(), nullptr);
}

TEST_F(EggSpriteTest, IgnoresAJumpWhileInTheAir) {
    egg->doJump();
    for (int frame = 0; frame < 60 && egg->getState() != EggState::Landed; ++frame) {
        world.step();
        egg->doJump();  // during the squash, the rise and the fall
    }
    EXPECT_EQ(egg->getState(), EggState::Landed);
    EXPECT_EQ(nestEvents.passed, (std::vector<NestSprite*>{home})) << "left its nest once";
    EXPECT_EQ(eggEvents.landedOn.size(), 1u);
}

TEST_F(EggSpriteTest, AfterAMissAJumpAimsAtTheSameNestAgain) {
    target->setPosition(300, target->getPositionY());
    egg->doJump();
    while (egg->getState() != EggState::Missed && egg->getState() != EggState::Dead) {
        world.step();
    }
    ASSERT_EQ(egg->getState(), EggState::Missed);
    EXPECT_TRUE(egg->isAvailabel());
    EXPECT_FALSE(egg->isTouchOnTarget(100, 0.5f)) << "a missed egg can no longer land";

    target->setPosition(100, target->getPositionY());
    egg->doJump();
    EXPECT_EQ(egg->getState(), EggState::Jumping);
    EXPECT_EQ(egg->getNestTarget(), target);
    EXPECT_EQ(nestEvents.passed, (std::vector<NestSprite*>{home, home}))
        << "its old nest is told again";
    stepUntilSettled();
    EXPECT_EQ(egg->getState(), EggState::Landed);
    EXPECT_EQ(eggEvents.landedOn, (std::vector<NestSprite*>{target}));
}

TEST_F(EggSpriteTest, AvailabilityFollowsTheState) {
    struct Case {
        EggState state;
        bool available;
    };
    const Case cases[] = {
        {EggState::None, true},   {EggState::Ready, true},    {EggState::Landed, true},
        {EggState::Dead, false},  {EggState::Jumping, false}, {EggState::Falling, false},
        {EggState::Missed, true},
    };
    for (const Case& c : cases) {
        egg->setState(c.state);
        EXPECT_EQ(egg->isAvailabel(), c.available) << static_cast<int>(c.state);
    }
}

TEST_F(EggSpriteTest, ResetRestoresScaleAndReadiness) {
    egg->setScale(1.0f, 0.75f);
    egg->setState(EggState::Dead);
    egg->doReset();
    EXPECT_EQ(egg->getState(), EggState::Ready);
    EXPECT_EQ(egg->getScaleY(), 1.0f);
    EXPECT_FALSE(egg->isRemovedFromNest(home));
    EXPECT_TRUE(egg->isRemovedFromNest(target));
}

}  // namespace
