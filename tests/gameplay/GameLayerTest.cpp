#include "gameplay/GameLayer.h"

#include "gameplay/EggSprite.h"
#include "gameplay/GameScene.h"
#include "gameplay/GameWorld.h"
#include "gameplay/NestSprite.h"
#include "gameplay/User.h"
#include "platform/Random.h"
#include "shell/GameParams.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The default world: 375 x 667 visible, nests of 100 x 40, common profile (spacing 210).
constexpr float kTop = 667;

class GameLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::seedRandom(5);
        GameScene* scene = GameScene::create();
        ASSERT_NE(scene, nullptr);
        world.getScene()->addChild(scene);
        game = scene->getGameLayer();
        ASSERT_NE(game, nullptr);
        world.step();
    }

    GameWorld world;
    GameLayer* game = nullptr;
};

TEST_F(GameLayerTest, BuildsAColumnThatFillsTheScreen) {
    // 667 / 210 + 2 nests, drawn in front of the egg.
    ASSERT_EQ(game->getNests().size(), 5u);
    EXPECT_EQ(game->getEgg()->getLocalZOrder(), 2);
    EXPECT_EQ(game->getEgg()->getTag(), 2);
    for (size_t i = 0; i < game->getNests().size(); ++i) {
        NestSprite* nest = game->getNests()[i];
        EXPECT_EQ(nest->getLocalZOrder(), 3);
        EXPECT_EQ(nest->getTag(), 3);
        EXPECT_FLOAT_EQ(nest->getPositionY(), kTop / 5 + 210.0f * static_cast<float>(i));
        // Even nests start in the left quarter band, odd ones right of the centre.
        const float bandStart = i % 2 == 0 ? 50.0f : 187.5f;
        EXPECT_GE(nest->getPositionX(), bandStart - 1) << i;
        EXPECT_LT(nest->getPositionX(), bandStart + 375.0f / 4 + 3.5f) << i;
    }
    EXPECT_EQ(game->getState(), GameState::Playing);
}

TEST_F(GameLayerTest, ARecycledNestGoesOneSpacingAboveTheTopHeadingTheOtherWay) {
    NestSprite* bottom = game->getNests()[0];
    NestSprite* top = game->getTopNest();
    const bool topDirection = top->isLeftDirection();
    game->onNestDisable(bottom);
    EXPECT_EQ(game->getTopNest(), bottom);
    EXPECT_EQ(bottom->getBelow(), top);
    EXPECT_EQ(top->getAbove(), bottom);
    EXPECT_EQ(bottom->getAbove(), nullptr);
    EXPECT_EQ(bottom->isLeftDirection(), !topDirection);
    EXPECT_EQ(bottom->getPositionY(), top->getPositionY() + 210);
    const float x = bottom->getPositionX();
    world.step(10);
    EXPECT_NE(bottom->getPositionX(), x) << "slides again";
    EXPECT_EQ(bottom->getPositionY(), top->getPositionY() + 210);
}

// The bottom nest leaves the screen in the same frame as every nest ends its scroll; it must
// go one spacing above where the top nest comes to rest, not above where the top nest was
// before its own last step of that frame.
TEST_F(GameLayerTest, ARecycledNestLandsExactlyOneSpacingAboveTheTopNestsFinalPlace) {
    for (float beyond : {0.0f, 7.7f, 31.3f}) {
        SCOPED_TRACE(beyond);
        game->stopAllNests();
        NestSprite* oldTop = game->getTopNest();
        NestSprite* bottom = oldTop;
        for (NestSprite* nest : game->getNests()) {
            bottom = nest->getPositionY() < bottom->getPositionY() ? nest : bottom;
        }
        const float oldTopY = oldTop->getPositionY();
        // Far enough for the bottom nest to end wholly below the screen (its centre at -20).
        const float above = bottom->getPositionY() + 20 + beyond;
        game->getEgg()->setPosition(100, kTop / 4 + above);
        game->onEggOnNest(bottom->getAbove());
        world.step(120);
        ASSERT_EQ(game->getTopNest(), bottom) << "the bottom nest went out of sight";
        EXPECT_FLOAT_EQ(oldTop->getPositionY(), oldTopY - above);
        EXPECT_FLOAT_EQ(bottom->getPositionY(), oldTop->getPositionY() + 210);
    }
}

TEST_F(GameLayerTest, OnlyALandingAboveAQuarterScrollsAndScores) {
    struct Case {
        float eggAboveQuarter;
        bool scores;
    };
    const float quarter = kTop / 4;
    int expectedScore = 0;
    for (const Case& c : {Case{0, false}, Case{-30, false}, Case{12, true}, Case{40, true}}) {
        SCOPED_TRACE(c.eggAboveQuarter);
        game->stopAllNests();
        std::vector<float> before;
        for (NestSprite* nest : game->getNests()) {
            before.push_back(nest->getPositionY());
        }
        game->getEgg()->setPosition(100, quarter + c.eggAboveQuarter);
        game->onEggOnNest(game->getNests()[1]);
        world.step(60);
        expectedScore += c.scores ? 1 : 0;
        EXPECT_EQ(User::getInstance()->getScore(), expectedScore);
        for (size_t i = 0; i < before.size(); ++i) {
            const float drop = c.scores ? c.eggAboveQuarter : 0;
            if (before[i] - drop > -20) {  // not recycled
                EXPECT_FLOAT_EQ(game->getNests()[i]->getPositionY(), before[i] - drop) << i;
            }
        }
    }
}

TEST(GameScene, CannotBeBuiltWithoutTheEggOrTheNest) {
    for (const char* picture : {"egg.png", "nest.png"}) {
        GameWorld::Options options;
        options.pictures.erase(picture);
        GameWorld world(options);
        EXPECT_EQ(GameScene::create(), nullptr) << picture;
        bool logged = false;
        for (const std::string& line : world.getLogLines()) {
            logged = logged || line.find(picture) != std::string::npos;
        }
        EXPECT_TRUE(logged) << picture;
    }
}

TEST(GameScene, IsBuiltWithoutCloudsOrFont) {
    GameWorld::Options options;
    options.pictures.erase("cloud_2.png");
    GameWorld world(options);  // the world has no font at all
    GameScene* scene = GameScene::create();
    ASSERT_NE(scene, nullptr);
    world.getScene()->addChild(scene);
    world.step(5);
    GameLayer* game = scene->getGameLayer();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getScoreLabel(), nullptr);
    game->getEgg()->setPosition(100, 400);
    game->onEggOnNest(game->getNests()[1]);  // scores without a label to write
    EXPECT_EQ(User::getInstance()->getScore(), 1);
}

}  // namespace
