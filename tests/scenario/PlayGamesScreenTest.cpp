// The leaderboard button of the game-over screen on the desktop: the game's calls into
// the Play Games bridge are the phone's, the stand-in's screen is the game's own, and the
// bridge hears the screen's result when the player closes it.

#include "engine/base/KeyCode.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/scene/Menu.h"
#include "gameplay/GameLayer.h"
#include "gameplay/User.h"
#include "scenario/GameDriver.h"
#include "screens/HomeLayer.h"
#include "screens/OverLayer.h"
#include "screens/PlayGamesLayer.h"
#include "screens/PlayGamesRowCell.h"
#include "screens/TableView.h"
#include "sdk/gpg/StandInScript.h"
#include "services/AndroidMain.h"
#include "services/StateManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

// Counts log lines, not occurrences: a line that holds the part twice still adds one. The test
// compares exact counts, so a call logged twice fails just as a missing one does.
int linesHolding(const GameDriver& driver, const std::string& part) {
    const std::vector<std::string> lines = driver.getLogLines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.find(part) != std::string::npos;
    }));
}

TEST(PlayGamesScreen, TheLeaderboardButtonShowsThePlayersBestsUntilBackClosesThem) {
    // Set before the sign-in that onEnter starts below, so that sign-in runs with no delay.
    gpg::StandInScript::setSignInDelay(std::chrono::milliseconds(0));
    GameDriver driver;
    AndroidMain::onStartWithoutActivity();
    driver.getHome()->onEnter();  // signs in, now that the services exist
    AndroidMain::waitForServices();
    ASSERT_NE(StateManager::getGameServices(), nullptr);
    ASSERT_TRUE(StateManager::getGameServices()->IsAuthorized());

    // One landing before the miss gives the game a score, which is why the best is expected to be
    // at least 1 further down.
    driver.startGame();
    ASSERT_TRUE(driver.jumpToLand());
    driver.jumpToMiss();
    driver.stepUntilSettled();
    OverLayer* over = driver.getOver();
    ASSERT_NE(over, nullptr);
    AndroidMain::waitForServices();  // the best's submission is written
    const int best = User::getInstance()->getBestScore();
    ASSERT_GE(best, 1);

    // The button is found by its tag and tapped at its own world position, so the test holds no
    // coordinates that a new layout would break.
    const engine::Node* button = over->getMenu()->getChildByTag(OverLayer::kTagLeaderboard);
    driver.tap(GameDriver::worldPositionOf(button));
    driver.step(2);
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    PlayGamesLayer* screen = PlayGamesLayer::findOn(scene);
    ASSERT_NE(screen, nullptr) << "the stand-in's leaderboard is the game's screen";
    EXPECT_EQ(linesHolding(driver, "I/Glimmerfen: Show leaderboard: "), 1);
    ASSERT_NE(screen->getTable(), nullptr);
    auto* first =
        dynamic_cast<PlayGamesRowCell*>(screen->getTable()->getContainer()->getChildren().front());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getTitleLabel()->getString(), std::to_string(best));
    // rfind with position 0 can match only at the start, so this checks the prefix and leaves the
    // text after the comma open.
    EXPECT_EQ(first->getDetailLabel()->getString().rfind("newest best, ", 0), 0u);

    // The keys that replay on the game-over screen do nothing under it.
    engine::View* view = engine::Director::getInstance()->getView();
    // Press and release are both queued before the one step. Comparing pointers then shows that
    // the same screen and the same game-over layer are still there, not new ones built by a
    // replay.
    for (const engine::KeyCode key : {engine::KeyCode::Enter, engine::KeyCode::Space}) {
        view->queueKey(key, true);
        view->queueKey(key, false);
        driver.step();
        EXPECT_EQ(PlayGamesLayer::findOn(scene), screen);
        EXPECT_EQ(driver.getOver(), over) << "no replay under the screen";
    }
    // Waiting comes before counting: a result still on its way would otherwise be missed, and the
    // zero would prove nothing.
    AndroidMain::waitForServices();
    EXPECT_EQ(linesHolding(driver, "Leaderboard Result: "), 0) << "open: no result yet";

    view->queueKey(engine::KeyCode::Back, true);
    view->queueKey(engine::KeyCode::Back, false);
    driver.step(2);
    EXPECT_EQ(PlayGamesLayer::findOn(scene), nullptr);
    EXPECT_EQ(driver.getOver(), over) << "back to the game-over screen";
    AndroidMain::waitForServices();
    EXPECT_EQ(linesHolding(driver, "I/Glimmerfen: Leaderboard Result: success."), 1);
    // The press alone is queued, without a release, and one step later the game-over layer must be
    // gone.
    view->queueKey(engine::KeyCode::Enter, true);
    driver.step();
    EXPECT_EQ(driver.getOver(), nullptr) << "Enter replays again";
    AndroidMain::onStopWithoutActivity();
}

}  // namespace
