/*
 * Runs the real home and game-over screens headlessly, taps their buttons, and compares what
 * reaches the Java side of analytics with exact report strings. The fixture starts the Java
 * recorder after the common screen set-up and empties it, so a test sees just its own reports.
 * Taking reports also clears them, which is why tests take once to discard what entering a screen
 * produced and again after the tap under test.
 */
#include "gameplay/GameLayer.h"
#include "gameplay/GameScene.h"
#include "gameplay/User.h"
#include "screens/HomeLayer.h"
#include "screens/JavaAnalytics.h"
#include "screens/OverLayer.h"
#include "screens/ScaleMenuItem.h"
#include "screens/ScreenWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Reports = std::vector<std::string>;

// The action is the only part that varies: event("Share Click") gives "event Common Category|Share
// Click|Button Click|0".
std::string event(const char* action) {
    return std::string("event Common Category|") + action + "|Button Click|0";
}

class ScreenEventsTest : public ScreenWorld {
protected:
    void SetUp() override {
        ScreenWorld::SetUp();
        ASSERT_TRUE(JavaAnalytics::start()) << "no Java VM";
        JavaAnalytics::take();
    }

    // The centre is computed in the item's own space and then converted, so the tap lands
    // correctly wherever the item's parents stand. The tap runs one frame.
    void tapItem(const engine::Node* item) {
        const engine::Size size = item->getContentSize();
        m_stage.tap(item->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    }

    HomeLayer* enterHome() {
        engine::Scene* scene = HomeLayer::createScene();
        m_stage.run(scene);
        return dynamic_cast<HomeLayer*>(scene->getChildren().front());
    }

    /// A game whose egg has just died, and the game-over layer over it.
    OverLayer* endAGame() {
        GameScene* scene = GameScene::create();
        m_stage.run(scene);
        m_game = scene->getGameLayer();
        // The layer is looked for among the game's children after one frame. Callers must check
        // for nullptr, the result when none is found.
        m_game->updateGameOver();
        m_stage.step();
        for (engine::Node* child : m_game->getChildren()) {
            if (auto* over = dynamic_cast<OverLayer*>(child)) {
                return over;
            }
        }
        return nullptr;
    }

    GameLayer* m_game = nullptr;
};

TEST_F(ScreenEventsTest, EveryEnteringOfHomeReportsTheHomeScreen) {
    for (int visit = 0; visit < 3; ++visit) {
        enterHome();
        EXPECT_EQ(JavaAnalytics::take(), Reports{"screen Home Screen"}) << "visit " << visit;
    }
}

TEST_F(ScreenEventsTest, OnlyTheRateButtonOfHomeSendsAnEvent) {
    HomeLayer* home = enterHome();
    JavaAnalytics::take();
    tapItem(home->getMusicToggle());
    tapItem(home->getSoundToggle());
    EXPECT_TRUE(JavaAnalytics::take().empty()) << "the switches send nothing";

    tapItem(home->getMenu()->getChildByTag(HomeLayer::kTagRate));
    EXPECT_EQ(JavaAnalytics::take(), Reports{event("Rate Click")});

    tapItem(home->getPlayItem());
    // Lets the move to the game play out, so an event sent late would still be caught.
    m_stage.advance(1.2f);
    EXPECT_TRUE(JavaAnalytics::takeEvents().empty()) << "play sends no event";
}

TEST_F(ScreenEventsTest, TheGameOverScreenReportsItselfAndEachButtonButReplay) {
    OverLayer* over = endAGame();
    ASSERT_NE(over, nullptr);
    const Reports entering = JavaAnalytics::take();
    ASSERT_FALSE(entering.empty());
    // Entering the game may report first, so just the last line is fixed.
    EXPECT_EQ(entering.back(), "screen Game Over Screen");

    const struct {
        int tag;
        const char* action;
    } buttons[] = {
        {OverLayer::kTagLeaderboard, "Leaderboard Click"},
        {OverLayer::kTagShare, "Share Click"},
    };
    for (const auto& b : buttons) {
        tapItem(over->getMenu()->getChildByTag(b.tag));
        EXPECT_EQ(JavaAnalytics::takeEvents(), Reports{event(b.action)});
    }

    tapItem(over->getReplayItem());
    EXPECT_TRUE(JavaAnalytics::takeEvents().empty()) << "replay sends no event";
}

TEST_F(ScreenEventsTest, HomeFromTheGameOverScreenSendsHomeClick) {
    OverLayer* over = endAGame();
    ASSERT_NE(over, nullptr);
    JavaAnalytics::take();
    tapItem(over->getMenu()->getChildByTag(OverLayer::kTagHome));
    EXPECT_EQ(JavaAnalytics::take(), Reports{event("Home Click")});
    // The click is reported within the tap's frame; the home screen follows later, once the change
    // of scene has run.
    m_stage.advance(1.6f);
    EXPECT_EQ(JavaAnalytics::take(), Reports{"screen Home Screen"});
}

}  // namespace
