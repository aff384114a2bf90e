// The Play Games screens the game draws for the desktop's stand-in: what they say, and how
// the player closes them.

#include "screens/PlayGamesLayer.h"

#include "engine/director/Director.h"
#include "engine/director/TransitionFade.h"
#include "engine/scene/Label.h"
#include "gameplay/GameLayer.h"
#include "gameplay/GameScene.h"
#include "gameplay/User.h"
#include "screens/OverLayer.h"
#include "screens/PlayGamesPage.h"
#include "screens/PlayGamesRowCell.h"
#include "screens/ScreenWorld.h"
#include "screens/TableView.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// 2027-01-04T10:00:00Z and the days after it.
constexpr int64_t kMonday = 1799056800;
constexpr int64_t kDay = 24 * 60 * 60;

// Days as UTC sees them, whatever the machine's zone.
class UtcDays {
public:
    // Sets the zone for the whole process while the object lives. The times used here are at 10:00
    // UTC, which at UTC+14 is already the next day, so without this the expected dates would
    // depend on the machine.
    UtcDays() {
        const char* zone = std::getenv("TZ");
        // Copied into a string because the pointer from getenv may no longer hold the old value
        // once setenv has run.
        m_zone = zone != nullptr ? std::optional<std::string>(zone) : std::nullopt;
        setenv("TZ", "UTC", 1);
        // Makes the C library read TZ again, so that local time conversions follow the change.
        tzset();
    }
    ~UtcDays() {
        if (m_zone) {
            setenv("TZ", m_zone->c_str(), 1);
        } else {
            // There was no TZ before, so it is removed rather than set to something, which lets
            // the system's own zone apply again.
            unsetenv("TZ");
        }
        tzset();
    }
    // A copy would put the old zone back when it was destroyed, while the first object was still
    // in use.
    UtcDays(const UtcDays&) = delete;
    UtcDays& operator=(const UtcDays&) = delete;

private:
    std::optional<std::string> m_zone;
};

// A screen with a single board, named as the tests name the game's own board when they call
// PlayGamesPage::of. The scores are given newest first.
gpg::StandInScreen leaderboard(std::vector<gpg::ScoreRecord> bests) {
    gpg::StandInScreen screen;
    screen.kind = gpg::StandInScreen::Kind::Leaderboard;
    screen.boards.push_back({"Board", std::move(bests)});
    return screen;
}

// Flattens each row to one string, with a star for a marked one, as in "17 | newest best, 6 Jan
// 2027 *", so that a whole page can be compared at once.
std::vector<std::string> words(const PlayGamesPage& page) {
    std::vector<std::string> out;
    for (const PlayGamesPage::Row& row : page.rows) {
        out.push_back(row.title + " | " + row.detail + (row.marked ? " *" : ""));
    }
    return out;
}

TEST(PlayGamesPage, SaysEachScreenInTheGamesWords) {
    const UtcDays utc;
    // Two days after Monday 4 January is the 6th. The last record has time 0 and is shown without
    // a date.
    const PlayGamesPage bests =
        PlayGamesPage::of(leaderboard({{17, kMonday + 2 * kDay}, {9, kMonday}, {4, 0}}), "Board");
    EXPECT_EQ(bests.title, "Your best scores");
    EXPECT_EQ(words(bests), (std::vector<std::string>{"17 | newest best, 6 Jan 2027 *",
                                                      "9 | 4 Jan 2027", "4 | an earlier day"}));
    EXPECT_TRUE(words(PlayGamesPage::of(leaderboard({}), "Board")).empty());
    EXPECT_EQ(PlayGamesPage::of(leaderboard({}), "Board").emptyText,
              "No best score yet:\nplay a game!");

    gpg::StandInScreen all;
    all.kind = gpg::StandInScreen::Kind::AllLeaderboards;
    // The board whose name matches the second argument appears under the game's name, others keep
    // their own, and a board without scores gives no row.
    all.boards = {{"Board", {{17, kMonday}}}, {"Other", {{3, kMonday + kDay}}}, {"Empty", {}}};
    const PlayGamesPage boards = PlayGamesPage::of(all, "Board");
    EXPECT_EQ(boards.title, "Leaderboards");
    EXPECT_EQ(words(boards), (std::vector<std::string>{"Brimble | best 17, 4 Jan 2027",
                                                       "Other | best 3, 5 Jan 2027"}));

    gpg::StandInScreen achievements;
    achievements.kind = gpg::StandInScreen::Kind::Achievements;
    EXPECT_EQ(PlayGamesPage::of(achievements, "Board").emptyText, "No achievements yet");
    // 31 days after 4 January is 4 February.
    achievements.achievements = {{"first-jump", kMonday + 31 * kDay}};
    EXPECT_EQ(words(PlayGamesPage::of(achievements, "Board")),
              std::vector<std::string>{"first-jump | unlocked 4 Feb 2027"});
}

class PlayGamesLayerTest : public ScreenWorld {
protected:
    /// A game just over with the game-over screen over it; the screen then asked for.
    PlayGamesLayer* showOverAGame(const gpg::StandInScreen& screen) {
        // The order matters: the game must be running before it can end, and one frame passes with
        // the game over before the screen is asked for. Null is returned when no screen came up,
        // so callers check it.
        GameScene* scene = GameScene::create();
        m_stage.run(scene);
        m_game = scene->getGameLayer();
        m_game->updateGameOver();
        m_stage.step();
        // The callback holds its own share of the counter, so it can still count if it is called
        // late.
        PlayGamesLayer::present(screen, [closes = m_closes] { ++*closes; });
        EXPECT_EQ(PlayGamesLayer::findOn(scene), nullptr) << "shown at the next frame";
        m_stage.step();
        return PlayGamesLayer::findOn(scene);
    }

    engine::Scene* running() const { return engine::Director::getInstance()->getRunningScene(); }

    int closes() const { return *m_closes; }

    // Borrowed from the game scene; not to be used once another scene has replaced it.
    GameLayer* m_game = nullptr;
    // Shared with the screen's close, which may run after the test's own members are gone.
    std::shared_ptr<int> m_closes = std::make_shared<int>(0);
};

TEST_F(PlayGamesLayerTest, ShowsTheBestsInATableOverEverythingNewestMarked) {
    const UtcDays utc;
    PlayGamesLayer* layer = showOverAGame(leaderboard({{17, kMonday + kDay}, {9, kMonday}}));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getLocalZOrder(), PlayGamesLayer::kZOrder);
    ASSERT_NE(layer->getTable(), nullptr);
    EXPECT_EQ(layer->getTable()->getNumberOfRows(), 2);
    std::vector<std::string> shown;
    std::vector<bool> gold;
    // The rows are compared in the order the container holds them, so the newest score must also
    // come first.
    for (engine::Node* child : layer->getTable()->getContainer()->getChildren()) {
        auto* row = dynamic_cast<PlayGamesRowCell*>(child);
        ASSERT_NE(row, nullptr);
        shown.push_back(row->getTitleLabel()->getString() + " " +
                        row->getDetailLabel()->getString());
        // Gold stands for the marked row, so only the first of the two may have it.
        gold.push_back(row->getStripeColor() == engine::Color3B(255, 196, 64));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"17 newest best, 5 Jan 2027", "9 4 Jan 2027"}));
    EXPECT_EQ(gold, (std::vector<bool>{true, false}));
    // Readable on this profile: the rows are an eighth of the width, inside the panel.
    const engine::Rect panel = layer->getPanel();
    // 80 percent of 375 is 300 points; the checks below keep the panel within the screen's height
    // of 667.
    EXPECT_GT(panel.size.width, 375.0f * 0.8f);
    EXPECT_LE(panel.getMaxY(), 667.0f);
    EXPECT_GE(panel.getMinY(), 0.0f);
    EXPECT_EQ(closes(), 0);
}

TEST_F(PlayGamesLayerTest, TheBackKeyClosesItAndTellsTheServicesOnce) {
    PlayGamesLayer* layer = showOverAGame(leaderboard({{3, kMonday}}));
    ASSERT_NE(layer, nullptr);
    m_stage.key(engine::KeyCode::Back, true);
    EXPECT_EQ(closes(), 0) << "the back key acts on release, as on the phone";
    m_stage.key(engine::KeyCode::Back, false);
    EXPECT_EQ(closes(), 1);
    // The callback runs on the key release itself, but the screen is looked for only after a frame
    // has passed.
    m_stage.step();
    EXPECT_EQ(PlayGamesLayer::findOn(running()), nullptr);
    ASSERT_NE(engine::findChildOfType<OverLayer>(m_game), nullptr) << "the game-over screen stays";
    // With the screen gone, a second back key must not report the close again.
    m_stage.key(engine::KeyCode::Back, true);
    m_stage.key(engine::KeyCode::Back, false);
    EXPECT_EQ(closes(), 1);
}

TEST_F(PlayGamesLayerTest, ATapOutsideClosesItAndNoTapReachesTheButtonsBeneath) {
    PlayGamesLayer* layer = showOverAGame(leaderboard({{3, kMonday}}));
    ASSERT_NE(layer, nullptr);
    OverLayer* over = engine::findChildOfType<OverLayer>(m_game);
    ASSERT_NE(over, nullptr);
    const engine::Rect panel = layer->getPanel();
    // The replay button lies under the panel: a tap there stays with the screen.
    const engine::Node* replay = reinterpret_cast<const engine::Node*>(over->getReplayItem());
    // An item's position is given in its parent's space, so the parent does the conversion.
    const engine::Vec2 onReplay = replay->getParent()->convertToWorldSpace(replay->getPosition());
    // Makes sure the tap really falls on the panel; otherwise the checks after it would say
    // nothing about shielding the button.
    ASSERT_TRUE(panel.containsPoint(onReplay));
    m_stage.tap(onReplay);
    m_stage.step();
    EXPECT_EQ(closes(), 0);
    EXPECT_EQ(m_game->getState(), GameState::Over) << "replay was not pressed";
    EXPECT_EQ(PlayGamesLayer::findOn(running()), layer);

    // Half the height of the panel's lower edge is midway between the screen's bottom and the
    // panel.
    m_stage.tap(engine::Vec2(panel.getMidX(), panel.getMinY() / 2.0f));  // below the panel
    EXPECT_EQ(closes(), 1);
    m_stage.step();
    EXPECT_EQ(PlayGamesLayer::findOn(running()), nullptr);
    EXPECT_EQ(m_game->getState(), GameState::Over) << "the closing tap pressed nothing";
    EXPECT_NE(engine::findChildOfType<OverLayer>(m_game), nullptr);
}

TEST_F(PlayGamesLayerTest, AScreenWithNoRowsSaysSoAndOneWithNothingToShowOnClosesAtOnce) {
    PlayGamesLayer* layer = showOverAGame(leaderboard({}));
    ASSERT_NE(layer, nullptr);
    // With no rows the screen makes no table, and the text is looked for among its labels instead.
    EXPECT_EQ(layer->getTable(), nullptr);
    bool said = false;
    for (engine::Node* child : layer->getChildren()) {
        if (auto* label = dynamic_cast<engine::Label*>(child)) {
            said = said || label->getString() == "No best score yet:\nplay a game!";
        }
    }
    EXPECT_TRUE(said);

    // A scene change takes the screen with it: the services still hear it closed.
    m_stage.run(engine::Scene::create());
    m_stage.step();
    // Nobody closed the screen by hand here, so this one call comes from the scene change alone.
    EXPECT_EQ(closes(), 1);

    // A cross-fade under way has nothing to show it on.
    engine::Director::getInstance()->replaceScene(
        engine::TransitionFade::create(1.0f, engine::Scene::create()));
    // Makes the fade the running scene; it lasts a second, so it is still under way when the
    // screen is asked for.
    m_stage.step();
    PlayGamesLayer::present(leaderboard({}), [closes = m_closes] { ++*closes; });
    m_stage.step();
    // The count goes from 1 to 2 although no screen appeared, so whoever waits for the close is
    // not left waiting.
    EXPECT_EQ(closes(), 2);
}

}  // namespace
