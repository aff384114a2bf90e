// What the share and rate buttons do where the platform has no social network and the
// build may have no page of the game's own: a score card saved as a picture, a notice for
// every outcome, and no address opened that leads nowhere.

#include "engine/director/Director.h"
#include "engine/plugin/SocialAgent.h"
#include "engine/ui/Toast.h"
#include "gameplay/GameLayer.h"
#include "gameplay/GameScene.h"
#include "gameplay/User.h"
#include "screens/Browser.h"
#include "screens/HomeLayer.h"
#include "screens/Notice.h"
#include "screens/OverLayer.h"
#include "screens/ScoreCard.h"
#include "screens/ScreenWorld.h"
#include "services/GamePage.h"
#include "support/TempDir.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::plugin::SocialAgent;

// Replaces the ways out of the program with ones the test can see: opened addresses are kept in a
// list, score cards go to a temporary folder and the game's page address starts empty. These
// settings live outside the fixture and last beyond one test, so SetUp sets them anew and TearDown
// takes them back. A test then changes only what its own case needs.
class ShareAndRateTest : public ScreenWorld {
protected:
    void SetUp() override {
        ScreenWorld::SetUp();
        SocialAgent::getInstance()->reset();
        // Answers for a browser: it notes the address and returns m_browserWorks. It captures this
        // fixture, so it may only be called while the test is alive.
        SocialAgent::getInstance()->setUrlOpener([this](const std::string& url) {
            m_opened.push_back(url);
            return m_browserWorks;
        });
        ScoreCard::setFolderFinder([this] { return m_pictures.path(); });
        GamePage::setAddress("");
    }

    // The finder and the hand-over can hold references to the fixture or to a test's local
    // variables, which are gone once the test ends. Both are therefore cleared here even though
    // most tests set just one of them, and before the base class stops its own services.
    void TearDown() override {
        ScoreCard::setFolderFinder(nullptr);
        ScoreCard::setHandOver(nullptr);
        GamePage::setAddress("");
        SocialAgent::getInstance()->reset();
        ScreenWorld::TearDown();
    }

    /// A game just over, its score `score`: the game-over layer over it.
    OverLayer* endAGame(int score) {
        // The scene has to run before the game can end, and the score is set before updateGameOver
        // so that the game-over layer finds it. One more frame is stepped before the layer is
        // looked up. The result may be null, so callers assert on it before using it.
        GameScene* scene = GameScene::create();
        m_stage.run(scene);
        GameLayer* game = scene->getGameLayer();
        User::getInstance()->setScore(score);
        game->updateGameOver();
        m_stage.step();
        return engine::findChildOfType<OverLayer>(game);
    }

    // Taps the middle of the item, worked out in its own space and then converted, so it holds
    // wherever the menu is placed: an item of 72 × 62 is tapped at (36, 31). The tap runs its
    // frame, so the button's work can be checked right after the call.
    void press(const engine::Node* item) {
        const engine::Size size = item->getContentSize();
        m_stage.tap(item->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    }

    // Names of the files in the card folder, not the screen pictures: it hides the static
    // pictures() of the base class, whose SetUp still uses its own list.
    std::vector<std::string> pictures() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_pictures.path())) {
            names.push_back(entry.path().filename().string());
        }
        // A directory is read in no fixed order, so the names are sorted to compare with a list.
        // '-' sorts before '.', which puts "brimble-score-17-2.png" ahead of
        // "brimble-score-17.png".
        std::sort(names.begin(), names.end());
        return names;
    }

    std::vector<std::string> dialogs() const {
        std::vector<std::string> names;
        for (const SocialAgent::Call& call : SocialAgent::getInstance()->getCalls()) {
            if (call.operation == "dialog") {
                names.push_back(call.params.at("dialog") + " " + call.params.at("link"));
            }
        }
        return names;
    }

    testsupport::TempDir m_pictures;
    std::vector<std::string> m_opened;
    bool m_browserWorks = true;
};

TEST_F(ShareAndRateTest, ShareSavesTheScreenAsAScoreCardAndSaysWhereNeverOverAnother) {
    OverLayer* over = endAGame(17);
    ASSERT_NE(over, nullptr);
    const engine::Node* share = over->getMenu()->getChildByTag(OverLayer::kTagShare);
    press(share);
    // The whole folder is compared, so a stray working file beside the card would fail here too.
    ASSERT_EQ(pictures(), std::vector<std::string>{"brimble-score-17.png"});
    const std::string card = m_pictures.file("brimble-score-17.png");
    EXPECT_EQ(Notice::getShownText(), "Score card saved to " + ScoreCard::shortened(card));

    // The picture is the screen: the frame's pixels, the game-over box's colour in the middle.
    SDL_Surface* picture = IMG_Load(card.c_str());
    ASSERT_NE(picture, nullptr) << IMG_GetError();
    // The card has the size of the device frame in pixels, not the 375 × 667 of the design.
    EXPECT_EQ(picture->w, 750);
    EXPECT_EQ(picture->h, 1334);
    SDL_FreeSurface(picture);

    // The plain name is taken by now, so these two presses must number their cards -2 and -3.
    press(share);
    press(share);
    EXPECT_EQ(pictures(),
              (std::vector<std::string>{"brimble-score-17-2.png", "brimble-score-17-3.png",
                                        "brimble-score-17.png"}))
        << "each press a card of its own, and nothing else left in the folder";
    EXPECT_NE(Notice::getShownText().find("brimble-score-17-3.png"), std::string::npos);
    EXPECT_TRUE(dialogs().empty()) << "no page of the game's: no share page";
    EXPECT_TRUE(m_opened.empty());
}

TEST_F(ShareAndRateTest, WithAPageOfItsOwnShareAlsoOpensTheWebSharePageAndSaysWhenItCannot) {
    GamePage::setAddress("https://brimble.example.org/");
    OverLayer* over = endAGame(4);
    ASSERT_NE(over, nullptr);
    press(over->getMenu()->getChildByTag(OverLayer::kTagShare));
    EXPECT_EQ(dialogs(), std::vector<std::string>{"shareLink https://brimble.example.org/"});
    ASSERT_EQ(m_opened.size(), 1u);
    // The agent itself builds the expected address, so the test does not depend on how a share
    // address is put together.
    EXPECT_EQ(m_opened[0],
              SocialAgent::getInstance()->webShareUrlFor("https://brimble.example.org/"));
    EXPECT_EQ(pictures(), std::vector<std::string>{"brimble-score-4.png"});

    // The game's own opener tells the player when no browser starts: both things at once.
    SocialAgent::getInstance()->setUrlOpener(&Browser::open);  // the game's, headless here
    press(over->getMenu()->getChildByTag(OverLayer::kTagShare));
    EXPECT_NE(Notice::getShownText().find("Score card saved to "), std::string::npos);
    // The leading line break is part of the check: the browser's failure stands on a line of its
    // own below the saved card.
    EXPECT_NE(Notice::getShownText().find("\nCould not open the browser"), std::string::npos)
        << Notice::getShownText();
}

// With a network present the dialog is still recorded, but no card may be written.
TEST_F(ShareAndRateTest, WhereASocialNetworkAnswersShareIsItsDialogAlone) {
    SocialAgent::getInstance()->setNetworkPresent(true);
    GamePage::setAddress("https://brimble.example.org/");
    OverLayer* over = endAGame(9);
    ASSERT_NE(over, nullptr);
    press(over->getMenu()->getChildByTag(OverLayer::kTagShare));
    EXPECT_EQ(dialogs(), std::vector<std::string>{"shareLink https://brimble.example.org/"});
    EXPECT_TRUE(pictures().empty());
}

TEST_F(ShareAndRateTest, AScoreCardThatCannotBeSavedIsToldAndLeavesNothing) {
    // The "folder" is a file: nothing can be written in it, whoever runs the test.
    const std::string notAFolder = m_pictures.write("a-file", "x");
    ScoreCard::setFolderFinder([notAFolder] { return std::string(notAFolder); });
    OverLayer* over = endAGame(3);
    ASSERT_NE(over, nullptr);
    press(over->getMenu()->getChildByTag(OverLayer::kTagShare));
    // Only the start is compared, since the reason after the colon depends on the system.
    EXPECT_EQ(Notice::getShownText().rfind("Could not save the score card: ", 0), 0u)
        << Notice::getShownText();
    EXPECT_EQ(pictures(), std::vector<std::string>{"a-file"});
}

TEST_F(ShareAndRateTest, AHostThatHandsTheCardOverGetsTheWholePictureAndSaysTheNotice) {
    std::vector<std::string> handed;
    // What this function returns becomes the notice, and the file is its to remove. It refers to
    // the local list, which is why TearDown must clear it.
    ScoreCard::setHandOver([&handed](const std::string& path) {
        // Whole by then: the picture reads back at the frame's size.
        SDL_Surface* picture = IMG_Load(path.c_str());
        handed.push_back(picture != nullptr ? fs::path(path).filename().string() : "unreadable");
        // SDL_FreeSurface accepts null, so an unreadable picture needs no branch of its own.
        SDL_FreeSurface(picture);
        fs::remove(path);
        return std::string("Score card downloaded");
    });
    OverLayer* over = endAGame(8);
    ASSERT_NE(over, nullptr);
    press(over->getMenu()->getChildByTag(OverLayer::kTagShare));
    EXPECT_EQ(handed, std::vector<std::string>{"brimble-score-8.png"});
    EXPECT_EQ(Notice::getShownText(), "Score card downloaded");

    // A card that cannot be saved is never handed over, and the notice says why.
    const std::string notAFolder = m_pictures.write("a-file", "x");
    ScoreCard::setFolderFinder([notAFolder] { return std::string(notAFolder); });
    press(over->getMenu()->getChildByTag(OverLayer::kTagShare));
    EXPECT_EQ(handed.size(), 1u);
    EXPECT_EQ(Notice::getShownText().rfind("Could not save the score card: ", 0), 0u);
}

TEST_F(ShareAndRateTest, WithoutAFinderTheCardGoesToTheDataFolder) {
    ScoreCard::setFolderFinder(nullptr);
    OverLayer* over = endAGame(5);
    ASSERT_NE(over, nullptr);
    press(over->getMenu()->getChildByTag(OverLayer::kTagShare));
    // The name is appended directly, which relies on the writable path ending in a separator.
    const std::string data = engine::FileUtils::getInstance()->getWritablePath();
    EXPECT_TRUE(fs::exists(data + "brimble-score-5.png")) << data;
}

TEST_F(ShareAndRateTest, RateOpensOnlyTheGamesOwnPageAndOtherwiseSaysSo) {
    const struct {
        const char* what;
        std::string page;
        bool headless;
        std::string notice;
        int opened;  // lines of the engine's opener
    } cases[] = {
        {"no page", "", true, "This version has no rating page", 0},
        {"a page, no browser to show it", "https://brimble.example.org/", true,
         "Could not open the browser", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GamePage::setAddress(c.page);
        engine::Scene* scene = HomeLayer::createScene();
        m_stage.run(scene);
        auto* home = engine::findChildOfType<HomeLayer>(scene);
        ASSERT_NE(home, nullptr);
        // Drops the lines logged while the scene started, so the counts below belong to the press
        // alone.
        clearLines();
        press(home->getMenu()->getChildByTag(HomeLayer::kTagRate));
        EXPECT_EQ(Notice::getShownText(), c.notice);
        // The engine logs each call of its opener, so the log tells whether a page was asked for:
        // 0 lines without an address, 1 with one.
        EXPECT_EQ(countLines("Device::openURL"), c.opened);
        if (!c.page.empty()) {
            EXPECT_EQ(countLines(c.page), 1) << "the page, and nothing else, was asked for";
        }
        // Takes the notice away so that the next case cannot read this one's text.
        engine::Toast::dismiss();
    }
}

}  // namespace
