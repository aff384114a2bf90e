/*
 * Exercises the game-over screen in three settings: built but not run for layout and labels, alone
 * in a scene for the banner's timing, and over a real game for the buttons. The score is put into
 * the shared user object before the layer is created, since the layer takes its medal and numbers
 * from there while it is built. Timing is checked by advancing the stage to just before and just
 * after the expected moment. Requests and sounds left over from the setup are cleared first, so
 * that what remains belongs to the tap.
 */
#include "screens/OverLayer.h"

#include "GameConfig.h"
#include "engine/base/KeyCode.h"
#include "engine/director/Director.h"
#include "engine/director/TransitionScene.h"
#include "engine/scene/Texture2D.h"
#include "gameplay/GameLayer.h"
#include "gameplay/GameScene.h"
#include "gameplay/User.h"
#include "screens/HomeLayer.h"
#include "screens/ScaleMenuItem.h"
#include "screens/ScreenWorld.h"
#include "shell/VisibleRect.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The length check has to come first: with a longer tail the unsigned subtraction would wrap round
// and compare would throw. For "a/egg_gold.png" and "egg_gold.png" it compares from 14 - 12 = 2.
bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

class OverLayerTest : public ScreenWorld {
protected:
    /// A running game whose egg has just died: the game-over layer lies over the game.
    OverLayer* endAGame() {
        // The game is ended by calling its game-over step directly instead of playing until the
        // egg dies. m_game is set on the way, which findOver() relies on.
        GameScene* scene = GameScene::create();
        EXPECT_NE(scene, nullptr);
        m_stage.run(scene);
        m_game = scene->getGameLayer();
        EXPECT_NE(m_game, nullptr);
        m_game->updateGameOver();
        m_stage.step();
        return findOver();
    }

    /// The game-over layer lying over the game, or null.
    OverLayer* findOver() const {
        // Searches the game's children afresh on each call, so it also shows whether a layer has
        // gone. It needs endAGame() to have run, as m_game is null before that.
        for (engine::Node* child : m_game->getChildren()) {
            if (auto* over = dynamic_cast<OverLayer*>(child)) {
                return over;
            }
        }
        return nullptr;
    }

    /// A scene holding only a new game-over layer, running.
    OverLayer* showAlone() {
        // No game is involved, so m_game stays null and findOver() must not be used after this.
        engine::Scene* scene = OverLayer::createScene();
        m_stage.run(scene);
        return dynamic_cast<OverLayer*>(scene->getChildren().front());
    }

    void tapItem(const engine::Node* item) {
        const engine::Size size = item->getContentSize();
        m_stage.tap(item->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    }

    // Borrowed from the running scene, and usable only while that scene lives.
    GameLayer* m_game = nullptr;
};

// Both sides of each limit are tried: 19 keeps the default egg and 20 earns bronze, with the same
// step at 40 and 60. The last tier has no upper end, so 1000 is still gold.
TEST_F(OverLayerTest, TheMedalFollowsTheScoreInTiersOfTwenty) {
    const struct {
        int score;
        const char* picture;
    } cases[] = {
        {0, "egg_default.png"}, {19, "egg_default.png"}, {20, "egg_bronze.png"},
        {39, "egg_bronze.png"}, {40, "egg_silver.png"},  {59, "egg_silver.png"},
        {60, "egg_gold.png"},   {1000, "egg_gold.png"},
    };
    for (const auto& c : cases) {
        User::getInstance()->setScore(c.score);
        // The rule is checked on its own first, then the texture of a layer built with that score,
        // so a failure tells whether the choice or its use is wrong.
        EXPECT_EQ(OverLayer::medalPicture(c.score), c.picture);
        OverLayer* over = OverLayer::create();
        ASSERT_NE(over, nullptr);
        ASSERT_NE(over->getMedal(), nullptr);
        ASSERT_NE(over->getMedal()->getTexture(), nullptr);
        EXPECT_TRUE(endsWith(over->getMedal()->getTexture()->getPath(), c.picture))
            << c.score << " shows " << over->getMedal()->getTexture()->getPath();
        EXPECT_EQ(over->getMedal()->getParent(), over->getBox());
        EXPECT_EQ(over->getMedal()->getPosition(), GameParams::getInstance()->overMedalPosition);
    }
}

TEST_F(OverLayerTest, ScoreAndBestArePlainNumbersInTheBox) {
    User* user = User::getInstance();
    // The best score is set higher than and different from the current one, so swapped labels
    // would be noticed. Five digits also show that no separators or leading zeros are added.
    user->setBestScore(20000);
    user->setScore(12345);
    OverLayer* over = OverLayer::create();
    const GameParams* params = GameParams::getInstance();

    const struct {
        engine::Label* label;
        const char* text;
        engine::Vec2 position;
        int zOrder;
    } labels[] = {
        {over->getScoreLabel(), "12345", params->overScorePosition, 16},
        {over->getBestLabel(), "20000", params->overBestPosition, 14},
    };
    for (const auto& l : labels) {
        ASSERT_NE(l.label, nullptr) << l.text;
        EXPECT_EQ(l.label->getString(), l.text);
        EXPECT_EQ(l.label->getParent(), over->getBox());
        EXPECT_EQ(l.label->getPosition(), l.position);
        EXPECT_EQ(l.label->getLocalZOrder(), l.zOrder);
        EXPECT_EQ(l.label->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
        EXPECT_FLOAT_EQ(l.label->getFontSize(), params->fontSize3);
        EXPECT_EQ(l.label->getFontFile(), "fonts/CarterOne.ttf");
        EXPECT_EQ(l.label->getOutlineColor(), engine::Color4B(190, 138, 44, 255));
        EXPECT_EQ(l.label->getOutlineSize(), 2);
        EXPECT_EQ(l.label->getDimensions(), engine::Size::ZERO);
    }
}

TEST_F(OverLayerTest, BoxTitleAndButtonsAreLaidOutAroundTheReplayButton) {
    OverLayer* over = OverLayer::create();
    const GameParams* params = GameParams::getInstance();
    const engine::Vec2 center = VisibleRect::center();
    engine::Menu* menu = over->getMenu();

    engine::Node* replay = menu->getChildByTag(OverLayer::kTagReplay);
    ASSERT_EQ(replay, over->getReplayItem());
    // With the centre at (187.5, 333.5) the replay button lies at y = 293.5, the box 80 above it
    // at 373.5, and the title at 478.5 plus its gap.
    EXPECT_EQ(replay->getPosition(), center - engine::Vec2(0, 100 / 2.5f));
    const float replayY = replay->getPositionY();

    EXPECT_EQ(over->getBox()->getParent(), over);
    EXPECT_EQ(over->getBox()->getPosition(), engine::Vec2(center.x, replayY + 80));
    EXPECT_EQ(over->getTitle()->getParent(), over);
    EXPECT_EQ(over->getTitle()->getPosition(),
              engine::Vec2(center.x, replayY + 80 + 80 + 25 + params->overTitleGap));

    // The row of three hangs below the replay button: 293.5 - 80 = 213.5, less the gap. Measured
    // from the middle at 187.5, share lies 71 to the right and home 69 to the left, each plus the
    // button gap.
    const float rowY = replayY - 50 - 30 - params->overLeaderboardGap;
    const struct {
        int tag;
        engine::Vec2 position;
        int zOrder;
    } items[] = {
        {OverLayer::kTagReplay, replay->getPosition(), 8},
        {OverLayer::kTagLeaderboard, {center.x, rowY}, 2},
        {OverLayer::kTagShare, {center.x + 35 + 36 + params->overButtonGap, rowY}, 9},
        {OverLayer::kTagHome, {center.x - 35 - 34 - params->overButtonGap, rowY}, 1},
    };
    for (const auto& i : items) {
        engine::Node* item = menu->getChildByTag(i.tag);
        // This assertion is what makes the unchecked cast below valid: past it, the item is known
        // to have that type.
        ASSERT_NE(dynamic_cast<ScaleMenuItem*>(item), nullptr) << "tag " << i.tag;
        EXPECT_EQ(item->getPosition(), i.position) << "tag " << i.tag;
        EXPECT_EQ(item->getLocalZOrder(), i.zOrder) << "tag " << i.tag;
        EXPECT_FLOAT_EQ(static_cast<ScaleMenuItem*>(item)->getPressScale(), 0.975f);
    }
    EXPECT_EQ(over->getBox()->getLocalZOrder(), 6);
    EXPECT_EQ(over->getTitle()->getLocalZOrder(), 7);
    EXPECT_EQ(menu->getLocalZOrder(), 99);
    ASSERT_NE(over->getBackGroundSprite(), nullptr);
    EXPECT_EQ(over->getBackgroundImage(), "over_bg.png");
}

TEST_F(OverLayerTest, TheBannerHidesOnEnteringAndReturnsTwoAndAHalfSecondsLater) {
    showAlone();
    // Taking the requests also empties the record, so each later check sees just what was added
    // since. The hide request comes first, nothing more by 2.4 s, and the show request by 2.6 s.
    EXPECT_EQ(takeAdRequests(), (std::vector<std::string>{"hide"}));
    m_stage.advance(2.4f);
    EXPECT_TRUE(takeAdRequests().empty());
    m_stage.advance(0.2f);
    EXPECT_EQ(takeAdRequests(), (std::vector<std::string>{"show 4"}));
    // A long extra wait tells a single delayed call from a repeating one, which would have fired
    // again by now.
    m_stage.advance(5.0f);
    EXPECT_TRUE(takeAdRequests().empty()) << "asked once only";
}

TEST_F(OverLayerTest, ALayerRemovedEarlyDoesNotBringTheBannerBack) {
    OverLayer* over = showAlone();
    // Discards the hide request made on entering, so that an empty record at the end means nothing
    // at all was asked.
    takeAdRequests();
    m_stage.advance(1.0f);
    // Removed at 1 s with cleanup, which drops the delayed call along with the layer. The wait
    // then runs to 4 s, well past the 2.5 s at which the banner would have returned.
    over->removeFromParentAndCleanup(true);
    m_stage.advance(3.0f);
    EXPECT_TRUE(takeAdRequests().empty());
}

TEST_F(OverLayerTest, ReplayRestartsTheGameInPlaceAndLeavesNoLayer) {
    OverLayer* over = endAGame();
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(over->getLocalZOrder(), 1000);
    EXPECT_EQ(m_game->getState(), GameState::Over);
    // A score other than zero is set so that the reset to 0 after the tap is a visible change.
    User::getInstance()->setScore(7);
    // Half a second is less than the 2.5 s delay, so the layer's banner request is still pending
    // when replay is tapped. That is the case worth testing.
    m_stage.advance(0.5f);
    takeAdRequests();
    AudioProbe::haltEffects();

    tapItem(over->getReplayItem());
    EXPECT_EQ(findOver(), nullptr);
    // The same game layer goes from Over back to Playing; no new scene is made, so m_game stays
    // valid after the tap.
    EXPECT_EQ(m_game->getState(), GameState::Playing);
    EXPECT_EQ(User::getInstance()->getScore(), 0);
    EXPECT_EQ(m_game->getScoreLabel()->getString(), "0");
    EXPECT_TRUE(AudioProbe::playingEffects().empty()) << "no click on this screen";
    // The game asks for the banner itself; the removed layer's delayed request is gone.
    EXPECT_EQ(takeAdRequests(), (std::vector<std::string>{"show 4"}));
    // Carries the clock past the moment the removed layer would have asked, to show that the
    // request does not turn up late.
    m_stage.advance(3.0f);
    EXPECT_TRUE(takeAdRequests().empty());
}

TEST_F(OverLayerTest, HomeCrossFadesToANewHomeSceneInOneAndAHalfSeconds) {
    OverLayer* over = endAGame();
    ASSERT_NE(over, nullptr);
    AudioProbe::haltEffects();
    engine::Node* home = over->getMenu()->getChildByTag(OverLayer::kTagHome);
    tapItem(home);
    EXPECT_TRUE(AudioProbe::playingEffects().empty()) << "no click on this screen";

    engine::Director* director = engine::Director::getInstance();
    // The step lets the scene change begin; the fade must still be running at about 1.4 s and be
    // over at about 1.6 s.
    m_stage.step();
    EXPECT_NE(dynamic_cast<engine::TransitionScene*>(director->getRunningScene()), nullptr);
    m_stage.advance(1.4f);
    EXPECT_NE(dynamic_cast<engine::TransitionScene*>(director->getRunningScene()), nullptr)
        << "still fading at 1.4 s";
    m_stage.advance(0.2f);
    engine::Scene* scene = director->getRunningScene();
    ASSERT_NE(scene, nullptr);
    // The count is asserted before front() is used, and shows that the new scene holds the home
    // layer and nothing else.
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<HomeLayer*>(scene->getChildren().front()), nullptr);
}

TEST_F(OverLayerTest, LeaderboardAndShareKeepTheScreenAndPlayNoClick) {
    OverLayer* over = endAGame();
    ASSERT_NE(over, nullptr);
    AudioProbe::haltEffects();
    // Both buttons are tapped on the same layer, which works only because the first tap leaves it
    // in place.
    for (const int tag : {OverLayer::kTagLeaderboard, OverLayer::kTagShare}) {
        tapItem(over->getMenu()->getChildByTag(tag));
        // Two steps give a scene change, had one been requested, time to show before the scene and
        // the layer are checked.
        m_stage.step(2);
        EXPECT_EQ(findOver(), over) << "tag " << tag;
        EXPECT_FALSE(engine::Director::getInstance()->hasPendingScene());
        EXPECT_TRUE(AudioProbe::playingEffects().empty()) << "tag " << tag;
    }
}

TEST_F(OverLayerTest, TheBackKeyDoesNothing) {
    OverLayer* over = endAGame();
    ASSERT_NE(over, nullptr);
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    m_stage.key(engine::KeyCode::Back, true);
    m_stage.key(engine::KeyCode::Back, false);
    m_stage.step(3);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), scene);
    // The pointer is compared, not just tested for null, so a layer closed and opened again would
    // not pass.
    EXPECT_EQ(findOver(), over);
    EXPECT_EQ(m_game->getState(), GameState::Over);
}

}  // namespace
