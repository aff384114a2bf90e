/*
 * Plays the game from launch to game over and back through GameDriver, and checks what a player
 * would see along with the links between nests, egg, score and store. A test builds one driver,
 * starts a game if it needs one, then alternates jumps with steps that give scrolls and
 * cross-fades time to finish. Pointers and positions are taken before an action and compared
 * afterwards, which tells a reused object from a rebuilt one. The expected numbers follow from the
 * 375 x 667 design and from frames of 1/60 s.
 */
#include "engine/audio/AudioEngine.h"
#include "engine/base/KeyCode.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Label.h"
#include "gameplay/BackgroundLayer.h"
#include "gameplay/EggSprite.h"
#include "gameplay/GameLayer.h"
#include "gameplay/NestSprite.h"
#include "gameplay/User.h"
#include "launch/AppEntry.h"
#include "launch/GameApplication.h"
#include "scenario/GameDriver.h"
#include "screens/HomeLayer.h"
#include "screens/OverLayer.h"
#include "screens/ScaleMenuItem.h"
#include "settings/DBHelper.h"
#include "shell/GameParams.h"
#include "shell/VisibleRect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

namespace {

// 720 x 1280 is served by the iphone6 profile: design 375 x 667, nests 240 apart.
constexpr float kQuarter = 667.0f / 4;

// The positions are copies, so the snapshot stays put while the nests move on. Keying by nest lets
// a test find the same nest later, and lets two snapshots be compared with one ==.
std::map<NestSprite*, engine::Vec2> positionsOf(GameLayer* game) {
    std::map<NestSprite*, engine::Vec2> positions;
    for (NestSprite* nest : game->getNests()) {
        positions[nest] = nest->getPosition();
    }
    return positions;
}

TEST(GameFlow, LaunchShowsTheHomeScreenOnTheChosenProfile) {
    GameDriver driver;
    EXPECT_NE(driver.getHome(), nullptr);
    EXPECT_EQ(designSize, engine::Size(375, 667));
    EXPECT_EQ(engine::FileUtils::getInstance()->getSearchPaths(),
              (std::vector<std::string>{"common", "iphone6"}));
    // The smaller of 1536 / 375 and 2272 / 667.
    EXPECT_NEAR(engine::Director::getInstance()->getContentScaleFactor(), 2272.0f / 667, 1e-4);
    EXPECT_EQ(VisibleRect::top().y, 667);
    EXPECT_EQ(GameParams::getInstance()->nestSpacing, 240);
    EXPECT_EQ(GameParams::getInstance()->cloudPosition1, engine::Vec2(132.5f, 667 - 82));
    // The sound manager and the score record started: both switches are in the store.
    EXPECT_TRUE(DBHelper::getBool("music-status", false));
    // False is the fallback for both reads, so a true can only have come from the store.
    EXPECT_TRUE(DBHelper::getBool("sound-status", false));
}

TEST(GameFlow, AGameStartsPlayingWithTheEggInTheLowestNest) {
    GameDriver driver;
    driver.startGame();
    GameLayer* game = driver.getGame();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getState(), GameState::Playing);
    ASSERT_EQ(game->getNests().size(), 4u);  // 667 / 240 + 2
    EggSprite* egg = game->getEgg();
    EXPECT_EQ(egg->getState(), EggState::Ready);
    EXPECT_EQ(egg->getCurrentNest(), game->getNests()[0]);
    EXPECT_EQ(egg->getNestTarget(), game->getNests()[1]);
    EXPECT_EQ(game->getTopNest(), game->getNests()[3]);
    EXPECT_EQ(game->getScoreLabel()->getString(), "0");
    EXPECT_EQ(User::getInstance()->getScore(), 0);
    // The heights are 133.4, 373.4, 613.4 and 853.4, so the top nest starts above the 667 point
    // screen. The links form a chain with null below the lowest nest, and neighbours slide in
    // opposite directions.
    for (size_t i = 0; i < game->getNests().size(); ++i) {
        NestSprite* nest = game->getNests()[i];
        EXPECT_FLOAT_EQ(nest->getPositionY(), 667.0f / 5 + 240.0f * static_cast<float>(i));
        EXPECT_EQ(nest->getBelow(), i == 0 ? nullptr : game->getNests()[i - 1]);
        if (i + 1 < game->getNests().size()) {
            EXPECT_EQ(nest->getAbove(), game->getNests()[i + 1]);
            EXPECT_NE(nest->isLeftDirection(), game->getNests()[i + 1]->isLeftDirection());
        }
    }
    // The egg rides in its sliding nest, at the seat height.
    const float seat = egg->getCurrentNest()->getContentSize().height / 2 +
                       GameParams::getInstance()->eggSeatOffset;
    // Twenty frames of sliding show that the egg is carried along, not merely placed on the nest
    // once at the start.
    driver.step(20);
    EXPECT_EQ(egg->getPositionX(), egg->getCurrentNest()->getPositionX());
    EXPECT_FLOAT_EQ(egg->getPositionY(), egg->getCurrentNest()->getPositionY() + seat);
}

TEST(GameFlow, AHighLandingScrollsScoresAndRecyclesTheBottomNest) {
    GameDriver driver;
    driver.startGame();
    GameLayer* game = driver.getGame();
    // Both are taken before the jump, because recycling changes which nest is at the top and which
    // at the bottom.
    NestSprite* bottom = game->getNests()[0];
    NestSprite* oldTop = game->getTopNest();
    const std::map<NestSprite*, engine::Vec2> before = positionsOf(game);

    ASSERT_TRUE(driver.jumpToLand());
    EggSprite* egg = game->getEgg();
    // Read at once: jumpToLand returns on the frame the egg lands, and further steps would scroll
    // it down. The distance is what lies above a quarter of the screen, 166.75 points.
    const float landedAt = egg->getPositionY();
    ASSERT_GT(landedAt, kQuarter);
    const float distance = landedAt - kQuarter;
    EXPECT_EQ(User::getInstance()->getScore(), 1);
    EXPECT_EQ(game->getScoreLabel()->getString(), "1");

    // Ninety frames are 1.5 s, time for 435 points of scroll at that speed.
    driver.step(90);  // the scroll takes distance / 290 s
    // Every nest that stayed on screen went down by the same distance.
    for (NestSprite* nest : game->getNests()) {
        if (nest != bottom) {
            // Heights alone are compared, since the nests go on sliding sideways during the
            // scroll. The recycled nest is left out because it jumped to the top instead.
            EXPECT_NEAR(nest->getPositionY(), before.at(nest).y - distance, 0.01f);
        }
    }
    // The egg rests in its nest near a quarter of the screen (it landed within one fall step
    // below the landing line, and the scroll is measured from there).
    const float seat = egg->getCurrentNest()->getContentSize().height / 2 +
                       GameParams::getInstance()->eggSeatOffset;
    EXPECT_FLOAT_EQ(egg->getPositionY(), egg->getCurrentNest()->getPositionY() + seat);
    EXPECT_GE(egg->getPositionY(), kQuarter);
    // One fall step is 1280 / 60, about 21.33 points, so the egg has to rest below about 188.08.
    EXPECT_LT(egg->getPositionY(), kQuarter + 1280.0f / 60);

    // The bottom nest left the screen and came back one spacing above the old top nest,
    // heading the other way.
    EXPECT_EQ(game->getTopNest(), bottom);
    EXPECT_EQ(bottom->getBelow(), oldTop);
    EXPECT_EQ(oldTop->getAbove(), bottom);
    EXPECT_EQ(bottom->getAbove(), nullptr);
    EXPECT_NE(bottom->isLeftDirection(), oldTop->isLeftDirection());
    EXPECT_FLOAT_EQ(bottom->getPositionY(), oldTop->getPositionY() + 240);
    // The landing moved the target on as well: it is now the nest above the one the egg sits in.
    EXPECT_EQ(egg->getNestTarget(), egg->getCurrentNest()->getAbove());
}

TEST(GameFlow, ALandingAtOrBelowAQuarterScoresNothing) {
    GameDriver driver;
    driver.startGame();
    GameLayer* game = driver.getGame();
    EggSprite* egg = game->getEgg();
    NestSprite* target = egg->getNestTarget();
    // Bring the target down so its landing line lies below a quarter of the screen.
    const float lineAbove =
        target->getContentSize().height / 2 + GameParams::getInstance()->eggSeatOffset;
    // Puts the landing line at 166.75 - 5 = 161.75, so an egg that lands there is under the height
    // from which a landing scores and scrolls.
    target->doMoveUp(kQuarter - lineAbove - 5, false);
    driver.step();

    ASSERT_TRUE(driver.jumpToLand());
    EXPECT_LE(egg->getPositionY(), kQuarter);
    const std::map<NestSprite*, engine::Vec2> after = positionsOf(game);
    // A full second, in which a scroll would show. The heights have to match exactly, as sideways
    // sliding does not touch them.
    driver.step(60);
    for (NestSprite* nest : game->getNests()) {
        EXPECT_EQ(nest->getPositionY(), after.at(nest).y) << "no scroll";
    }
    EXPECT_EQ(User::getInstance()->getScore(), 0);
    EXPECT_EQ(game->getScoreLabel()->getString(), "0");
}

TEST(GameFlow, AMissFallsToTheBottomAndEndsTheGame) {
    GameDriver driver;
    driver.startGame();
    GameLayer* game = driver.getGame();
    // One point is scored first, so that the label can be seen to keep it through the miss.
    ASSERT_TRUE(driver.jumpToLand());
    // Lets the scroll from the landing finish before the target is parked for the miss.
    driver.step(90);
    driver.jumpToMiss();
    driver.stepUntilSettled();

    EggSprite* egg = game->getEgg();
    EXPECT_EQ(egg->getState(), EggState::Dead);
    EXPECT_EQ(egg->getPositionY(), 0);
    EXPECT_EQ(game->getState(), GameState::Over);
    OverLayer* over = driver.getOver();
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(over->getLocalZOrder(), 1000);
    EXPECT_EQ(game->getScoreLabel()->getString(), "1");

    // The column stands still, and taps on the finished game do nothing.
    const std::map<NestSprite*, engine::Vec2> frozen = positionsOf(game);
    driver.tap(engine::Vec2(187.5f, 600));
    driver.step(60);
    // Compares x as well as y, so it also shows that the sideways sliding has stopped.
    EXPECT_EQ(positionsOf(game), frozen);
    EXPECT_EQ(egg->getState(), EggState::Dead);
    EXPECT_EQ(game->getState(), GameState::Over);
}

TEST(GameFlow, ATapAfterAMissJumpsAgainTowardsTheSameNest) {
    GameDriver driver;
    driver.startGame();
    EggSprite* egg = driver.getGame()->getEgg();
    NestSprite* target = egg->getNestTarget();
    // Returns as soon as the egg is marked missed, before it reaches the bottom and dies, which
    // leaves time for the second tap.
    driver.jumpToMiss();
    driver.tap(engine::Vec2(187.5f, 300));
    driver.step();
    EXPECT_EQ(egg->getState(), EggState::Jumping);
    EXPECT_EQ(egg->getNestTarget(), target);
}

TEST(GameFlow, TapsWhileTheEggIsInTheAirChangeNothing) {
    GameDriver driver;
    driver.startGame();
    EggSprite* egg = driver.getGame()->getEgg();
    driver.tap(engine::Vec2(187.5f, 300));
    driver.step();
    ASSERT_EQ(egg->getState(), EggState::Jumping);

    // One squash and one rise, whatever the taps: the egg's height climbs, then only falls,
    // and its height squash comes once.
    std::vector<float> heights;
    std::vector<float> squash;
    // Taps go in on every fourth frame, ahead of the step that handles them. The loop ends when
    // the egg comes to rest or dies, or after 200 frames.
    for (int frame = 0; frame < 200; ++frame) {
        if (frame % 4 == 0) {
            driver.tap(engine::Vec2(187.5f, 300));
        }
        driver.step();
        heights.push_back(egg->getPositionY());
        squash.push_back(egg->getScaleY());
        if (egg->getState() == EggState::Landed || egg->getState() == EggState::Dead) {
            break;
        }
    }
    int turns = 0;
    // A turn is a rise followed by a fall: heights 100, 110, 105 count one, at 105. A second jump
    // in mid-air would add another.
    for (size_t i = 2; i < heights.size(); ++i) {
        const bool wasRising = heights[i - 1] > heights[i - 2];
        const bool isFalling = heights[i] < heights[i - 1];
        turns += (wasRising && isFalling) ? 1 : 0;
    }
    EXPECT_EQ(turns, 1) << "a single apex";
    int squashes = 0;
    // Counts the starts of shrinking, not its frames. Scales 1.0, 0.9, 0.8, 0.9, 1.0 give one: 0.9
    // starts it, and 0.8 continues a shrink already counted. The test for i == 1 covers a squash
    // that is under way when the first sample is taken.
    for (size_t i = 1; i < squash.size(); ++i) {
        squashes +=
            (squash[i] < squash[i - 1] && (i == 1 || squash[i - 1] >= squash[i - 2])) ? 1 : 0;
    }
    EXPECT_EQ(squashes, 1) << "a single squash";
}

TEST(GameFlow, ReplayStartsANewGameInPlace) {
    GameDriver driver;
    driver.startGame();
    GameLayer* game = driver.getGame();
    // Kept from before the first jump, so the checks after the replay compare with the original
    // column, bottom nest first.
    const std::vector<NestSprite*> nests = game->getNests();
    EggSprite* egg = game->getEgg();
    ASSERT_TRUE(driver.jumpToLand());
    driver.step(90);
    driver.jumpToMiss();
    driver.stepUntilSettled();
    ASSERT_NE(driver.getOver(), nullptr);
    driver.step(30);

    driver.tap(GameDriver::worldPositionOf(driver.getOver()->getReplayItem()));
    driver.step(2);
    EXPECT_EQ(driver.getOver(), nullptr) << "the game-over screen removes itself";
    EXPECT_EQ(driver.getGame(), game) << "replay keeps the scene";
    EXPECT_EQ(game->getNests(), nests);
    EXPECT_EQ(game->getEgg(), egg);
    EXPECT_EQ(game->getState(), GameState::Playing);
    EXPECT_EQ(User::getInstance()->getScore(), 0);
    // The replay clears the score but keeps the best one, earned by the landing in the first game.
    EXPECT_EQ(User::getInstance()->getBestScore(), 1);
    EXPECT_EQ(game->getScoreLabel()->getString(), "0");
    EXPECT_EQ(egg->getState(), EggState::Ready);
    // The landing had sent the bottom nest to the top of the column, so this also shows that the
    // replay puts the nests back in their starting order.
    EXPECT_EQ(egg->getCurrentNest(), nests[0]);
    EXPECT_EQ(egg->getNestTarget(), nests[1]);
    for (size_t i = 0; i < nests.size(); ++i) {
        EXPECT_FLOAT_EQ(nests[i]->getPositionY(), 667.0f / 5 + 240.0f * static_cast<float>(i));
        EXPECT_EQ(nests[i]->getState(), NestState::Ready);
    }
    EXPECT_EQ(game->getTopNest(), nests.back());

    ASSERT_TRUE(driver.jumpToLand()) << "the new game plays";
    // One and not two: the new game counts from zero.
    EXPECT_EQ(User::getInstance()->getScore(), 1);
}

TEST(GameFlow, HomeCrossFadesBackToANewHomeScreen) {
    GameDriver driver;
    driver.startGame();
    driver.jumpToMiss();
    driver.stepUntilSettled();
    ASSERT_NE(driver.getOver(), nullptr);
    driver.step(10);

    // The home button: the over layer's menu item with tag 2.
    engine::Node* home = driver.getOver()->getMenu()->getChildByTag(OverLayer::kTagHome);
    ASSERT_NE(home, nullptr);
    driver.tap(GameDriver::worldPositionOf(home));
    // 45 frames are 0.75 s. With the 60 that follow, 105 frames or 1.75 s have passed, which is
    // beyond the end of the fade.
    driver.step(45);
    EXPECT_EQ(driver.getHome(), nullptr) << "half way through the 1.5 s cross-fade";
    driver.step(60);
    EXPECT_NE(driver.getHome(), nullptr);
}

TEST(GameFlow, BestScoreIsStoredOnEveryPointPastTheOldBest) {
    GameDriver::Options options;
    options.storedBest = 1;
    GameDriver driver(options);
    EXPECT_EQ(User::getInstance()->getBestScore(), 1);
    driver.startGame();
    ASSERT_TRUE(driver.jumpToLand());
    EXPECT_EQ(DBHelper::getInt("best-score", 0), 1) << "a tie stores nothing";
    driver.step(90);
    ASSERT_TRUE(driver.jumpToLand());
    // Read while the game is still being played, so the best score is stored at the landing and
    // does not wait for the game to end.
    EXPECT_EQ(DBHelper::getInt("best-score", 0), 2);
    EXPECT_EQ(User::getInstance()->getBestScore(), 2);
}

TEST(GameFlow, SkyFollowsTheHourOfTheGame) {
    GameDriver::Options options;
    // The hour is fixed through the options because the driver installs its hour source before the
    // launch.
    options.hour = 20;
    GameDriver driver(options);
    driver.startGame();
    BackgroundLayer* sky = nullptr;
    // The sky is a sibling of the game layer, so the search goes through the parent's children and
    // keeps the first match.
    for (engine::Node* child : driver.getGame()->getParent()->getChildren()) {
        sky = sky != nullptr ? sky : dynamic_cast<BackgroundLayer*>(child);
    }
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(sky->getBackgroundImage(), "bg_3.png");
    EXPECT_EQ(driver.getGame()->getParent()->getChildren().front(), sky)
        << "the sky is drawn first";
}

TEST(GameFlow, BackKeyDoesNothingOnAnyScreen) {
    GameDriver driver;
    engine::View* view = engine::Director::getInstance()->getView();
    // Press and release are queued together, then three frames give any reaction time to show.
    const auto pressBack = [&] {
        view->queueKey(engine::KeyCode::Back, true);
        view->queueKey(engine::KeyCode::Back, false);
        driver.step(3);
    };
    HomeLayer* home = driver.getHome();
    pressBack();
    // The same pointer means the screen was neither left nor built anew.
    EXPECT_EQ(driver.getHome(), home);

    driver.startGame();
    GameLayer* game = driver.getGame();
    pressBack();
    EXPECT_EQ(driver.getGame(), game);
    EXPECT_EQ(game->getState(), GameState::Playing);

    driver.jumpToMiss();
    driver.stepUntilSettled();
    OverLayer* over = driver.getOver();
    pressBack();
    EXPECT_EQ(driver.getOver(), over);
    EXPECT_EQ(game->getState(), GameState::Over);
}

// The engine has no frame of its own: a host that gives none gets the phone the game was
// drawn for, from the game.
TEST(GameLaunch, AHostThatGivesNoFrameGetsTheGamesOwn) {
    GameDriver::Options options;
    // Replaces the driver's default frame of 720 x 1280, so the size checked below cannot have
    // come from the driver.
    options.frame = engine::Size();
    GameDriver driver(options);
    engine::View* view = engine::Director::getInstance()->getView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getFrameSize(), engine::Size(720.0f, 1280.0f));
    EXPECT_NE(driver.getHome(), nullptr) << "and the game starts on it";
}

}  // namespace

namespace {

// Whether `game` shows a label reading the jump hint.
bool showsJumpHint(const GameLayer* game) {
    // Looks through the layer's children for the text itself, so a hint counts as shown only while
    // its label is attached to the game layer, whatever getJumpHint() returns.
    for (const engine::Node* child : game->getChildren()) {
        const auto* label = dynamic_cast<const engine::Label*>(child);
        if (label != nullptr && label->getString() == "Tap, click or press Space to jump") {
            return true;
        }
    }
    return false;
}

}  // namespace

// The first game of a run says how to jump, until the first jump; no later game does.
TEST(GameFlow, TheFirstGameSaysHowToJumpUntilItsFirstJump) {
    GameDriver driver;
    driver.startGame();
    GameLayer* first = driver.getGame();
    ASSERT_NE(first->getJumpHint(), nullptr);
    EXPECT_TRUE(showsJumpHint(first));
    const engine::Vec2 at = first->getJumpHint()->getPosition();
    EXPECT_GT(at.y, 667.0f / 2) << "above the egg and its nest";
    EXPECT_LE(first->getJumpHint()->getContentSize().width, 375.0f) << "inside the screen";
    // Two seconds without a tap, to show that the hint does not go away with time.
    driver.step(120);
    EXPECT_TRUE(showsJumpHint(first)) << "still there while the player has not jumped";

    ASSERT_TRUE(driver.jumpToLand());
    driver.step(30);
    EXPECT_EQ(first->getJumpHint(), nullptr);
    EXPECT_FALSE(showsJumpHint(first)) << "gone with the first jump";

    driver.jumpToMiss();
    driver.stepUntilSettled();
    ASSERT_NE(driver.getOver(), nullptr);
    driver.tap(GameDriver::worldPositionOf(driver.getOver()->getReplayItem()));
    driver.step(2);
    EXPECT_FALSE(showsJumpHint(first)) << "a replay does not bring it back";

    // Ends the replayed game too, since the home button is on the game-over screen.
    driver.jumpToMiss();
    driver.stepUntilSettled();
    driver.tap(GameDriver::worldPositionOf(
        driver.getOver()->getMenu()->getChildByTag(OverLayer::kTagHome)));
    // 120 frames are 2 s, more than the 1.5 s cross-fade, so the home screen is up when startGame
    // looks for it.
    driver.step(120);
    driver.startGame();
    // A different layer shows that this is a new game scene and not a replay in place. From here
    // `first` serves as an address to compare and is not dereferenced, as its scene has been
    // replaced.
    ASSERT_NE(driver.getGame(), first);
    EXPECT_FALSE(showsJumpHint(driver.getGame())) << "nor the next game";
}
