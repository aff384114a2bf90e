/*
 * Runs the home screen on a small stage and checks its sky, layout, switches, buttons and what
 * happens on entering it. Tests that need a live screen enter a new home scene, tap an item
 * through world coordinates, then read the effect from the audio probe, the stored settings, the
 * recorded lines or the director. Tests of what the layer is built with only create it. Random
 * seed, stored switches and service script are shared beyond one layer, so they must be set before
 * the layer is made.
 */
#include "screens/HomeLayer.h"

#include "engine/base/KeyCode.h"
#include "engine/director/Director.h"
#include "engine/director/TransitionScene.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "gameplay/CloudSprite.h"
#include "gameplay/GameScene.h"
#include "platform/Random.h"
#include "screens/ScaleMenuItem.h"
#include "screens/ScreenWorld.h"
#include "sdk/gpg/AndroidPlatformConfiguration.h"
#include "sdk/gpg/StandInScript.h"
#include "services/GamePage.h"
#include "services/StateManager.h"
#include "settings/DBHelper.h"
#include "shell/VisibleRect.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

class HomeLayerTest : public ScreenWorld {
protected:
    // Some tests seed the shared random source; without this, later tests would go on drawing from
    // that fixed sequence.
    void TearDown() override {
        platform::useSystemRandom();
        ScreenWorld::TearDown();
    }

    /// Runs a new home scene and returns its layer.
    HomeLayer* enterHome() {
        engine::Scene* scene = HomeLayer::createScene();
        // These checks only report and go on, since a GoogleTest assertion that returns early
        // cannot be used in a function with a result.
        EXPECT_NE(scene, nullptr);
        m_stage.run(scene);
        EXPECT_EQ(scene->getChildrenCount(), 1u);
        // Null when the scene's child is not a HomeLayer, so a caller that uses the result should
        // check it first.
        return dynamic_cast<HomeLayer*>(scene->getChildren().front());
    }

    /// Taps the middle of `item`.
    void tapItem(const engine::Node* item) {
        // The middle is taken in the item's own space and then converted, so the tap lands right
        // whatever the anchor: play is anchored at its middle, the switches at their top left
        // corner.
        const engine::Size size = item->getContentSize();
        m_stage.tap(item->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    }

    engine::Node* menuItem(HomeLayer* home, int tag) { return home->getMenu()->getChildByTag(tag); }

    // Writes both switches and then makes the sound manager read them again, as it would otherwise
    // go on with the values it had loaded. Call it before making the layer, whose toggles take
    // their state when it is built.
    static void storeSwitches(bool music, bool sound) {
        DBHelper::saveBool("music-status", music);
        DBHelper::saveBool("sound-status", sound);
        SoundManager::getInstance()->loadDefaultValue();
    }
};

TEST_F(HomeLayerTest, TheLowestRandomBitPicksTheSkyAndBothSkiesAppear) {
    std::set<std::string> seen;
    for (uint64_t seed = 1; seed <= 24; ++seed) {
        platform::seedRandom(seed);
        // Draws the number the layer is about to draw. Seeding again with the same value rewinds
        // the sequence, so the layer's first draw has the same lowest bit: an odd draw means
        // bg_2.png, an even one bg_1.png.
        const uint32_t draw = platform::random32();
        platform::seedRandom(seed);
        HomeLayer* home = HomeLayer::create();
        ASSERT_NE(home, nullptr);
        const std::string expected = (draw & 1u) != 0 ? "bg_2.png" : "bg_1.png";
        EXPECT_EQ(home->getBackgroundImage(), expected) << "seed " << seed;
        ASSERT_NE(home->getBackGroundSprite(), nullptr);
        // Nothing else about the screen depends on the draw.
        EXPECT_EQ(home->getChildrenCount(), 1u + 6u + 1u + 1u) << "sky, clouds, logo, menu";
        EXPECT_EQ(home->getMenu()->getChildrenCount(), 4u);
        seen.insert(home->getBackgroundImage());
    }
    // Guards against a run of seeds that all give one sky, which would leave the other choice
    // untested.
    EXPECT_EQ(seen, (std::set<std::string>{"bg_1.png", "bg_2.png"}));
}

// A launch picks the first home screen's sky before the screen is made, to decode it while
// the renderer starts: the same draw from the same place in the sequence, so a seeded run
// goes on as it would have.
TEST_F(HomeLayerTest, TheSkyPickedAheadIsTheOneTheScreenShowsAndTheDrawsGoOnAlike) {
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        platform::seedRandom(seed);
        HomeLayer* made = HomeLayer::create();
        ASSERT_NE(made, nullptr);
        // Marks how far in the sequence a layer built without a pick has gone; picking ahead must
        // reach the same place.
        const uint32_t after = platform::random32();

        platform::seedRandom(seed);
        const std::string picked = HomeLayer::chooseNextBackground();
        // The second call must return the waiting pick without drawing again. A further draw would
        // also shift the number read next and fail the last check of the loop.
        EXPECT_EQ(HomeLayer::chooseNextBackground(), picked) << "picked once, until shown";
        const uint32_t afterPicking = platform::random32();
        // Showing the screen uses up the waiting pick, so the next seed starts with a fresh
        // choice.
        HomeLayer* shown = HomeLayer::create();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->getBackgroundImage(), picked);
        EXPECT_EQ(shown->getBackgroundImage(), made->getBackgroundImage());
        EXPECT_EQ(afterPicking, after);
    }
}

// Every picture the home screen decodes for its first frame is among those a launch decodes
// ahead, with the same part, and none of those is decoded for nothing.
TEST_F(HomeLayerTest, ThePicturesDecodedAheadAreExactlyThoseTheScreenShowsFirst) {
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    // A texture still cached from an earlier test would need no decoding, and the picture decoded
    // ahead for it would go unused.
    cache->removeAllTextures();
    engine::Director* director = engine::Director::getInstance();
    // The part of a picture to decode depends on the screen, so the list is asked for with the
    // same visible size and scale the screen will be built with.
    cache->decodeAhead(HomeLayer::picturesShownFirst(director->getVisibleSize(),
                                                     director->getContentScaleFactor()));
    enterHome();
    // Taken right after entering, so it covers what building and first showing the screen used.
    const engine::TextureCache::AheadReport report = cache->dropDecodedAhead();
    // The sum is 1 + 3 + 1 + 1 + 3 + 1 = 10. Pictures are counted, not sprites: the screen has six
    // clouds but only three cloud pictures.
    EXPECT_EQ(report.requested, 10u)
        << "a sky, three clouds, play, the logo, three buttons and the switches' off mark";
    // Equal counts mean that no picture was decoded ahead without being used.
    EXPECT_EQ(report.taken, report.requested);
    EXPECT_EQ(report.decodedAgain, 0u);
    EXPECT_EQ(report.decodedBeside, 0u);
}

TEST_F(HomeLayerTest, ButtonsLogoAndCloudsAreLaidOutAgainstThePlayButton) {
    HomeLayer* home = enterHome();
    ASSERT_NE(home, nullptr);
    const GameParams* params = GameParams::getInstance();
    const engine::Vec2 center = VisibleRect::center();
    // The middle of a 375 x 667 point area; the fixed numbers below rest on it.
    ASSERT_EQ(center, engine::Vec2(187.5f, 333.5f));

    engine::Node* play = menuItem(home, HomeLayer::kTagPlay);
    ASSERT_EQ(play, home->getPlayItem());
    // 110 / 2.5 is 44, so the play button's middle is at 333.5 - 44 = 289.5.
    EXPECT_EQ(play->getPosition(), center - engine::Vec2(0, 110 / 2.5f));
    EXPECT_EQ(play->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    const float playY = play->getPositionY();

    engine::Node* music = menuItem(home, HomeLayer::kTagMusic);
    ASSERT_EQ(music, home->getMusicToggle());
    EXPECT_EQ(music->getAnchorPoint(), engine::Vec2(0, 1));
    // The anchor is the top left corner, so this is where the switch's upper edge lies: 289.5 -
    // 110 = 179.5.
    EXPECT_EQ(music->getPosition(), engine::Vec2(params->homeSwitchLeft, playY - 110));

    // The sound switch sits one gap plus the music switch's width (50, not its height 40)
    // below it.
    engine::Node* sound = menuItem(home, HomeLayer::kTagSound);
    ASSERT_EQ(sound, home->getSoundToggle());
    EXPECT_EQ(sound->getAnchorPoint(), engine::Vec2(0, 1));
    EXPECT_EQ(sound->getPosition(),
              music->getPosition() - engine::Vec2(0, params->homeSwitchGap + 50));

    engine::Node* rate = menuItem(home, HomeLayer::kTagRate);
    ASSERT_NE(rate, nullptr);
    EXPECT_EQ(rate->getAnchorPoint(), engine::Vec2(1, 1));
    // Anchored at its top right corner, so its right edge keeps homeRateRight from the screen's
    // 375 and its top is level with the music switch.
    EXPECT_EQ(rate->getPosition(),
              engine::Vec2(375 - params->homeRateRight, music->getPositionY()));

    for (const engine::Node* item : {play, music, sound, rate}) {
        EXPECT_EQ(item->getLocalZOrder(), 1);
    }

    int clouds = 0;
    // The logo has no tag or getter used here, so it is found as the child that is neither a
    // cloud, the menu nor the sky. Another plain child added to the screen could be taken for it.
    const engine::Node* logo = nullptr;
    for (const engine::Node* child : home->getChildren()) {
        if (dynamic_cast<const CloudSprite*>(child) != nullptr) {
            ++clouds;
            EXPECT_GT(child->getNumberOfRunningActions(), 0u) << "clouds drift";
        } else if (child != home->getMenu() && child != home->getBackGroundSprite()) {
            logo = child;
        }
    }
    EXPECT_EQ(clouds, 6);
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->getContentSize(), engine::Size(250, 120));
    // 60 is half the logo's height of 120. With play at 289.5 the logo's position comes to 404.5
    // plus homeLogoGap.
    EXPECT_EQ(logo->getPosition(),
              play->getPosition() + engine::Vec2(0, 55 + 60 + params->homeLogoGap));
}

// Goes through all four combinations, so toggles that read each other's setting fail in the two
// mixed cases.
TEST_F(HomeLayerTest, TogglesShowTheStoredSwitchesGreyAndStruckThroughWhenOff) {
    const struct {
        bool music;
        bool sound;
    } cases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
    for (const auto& c : cases) {
        storeSwitches(c.music, c.sound);
        HomeLayer* home = HomeLayer::create();
        ASSERT_NE(home, nullptr);
        // Index 0 is the off face and index 1 the on face, in the order the sub items are stored.
        EXPECT_EQ(home->getMusicToggle()->getSelectedIndex(), c.music ? 1u : 0u);
        EXPECT_EQ(home->getSoundToggle()->getSelectedIndex(), c.sound ? 1u : 0u);
        for (engine::MenuItemToggle* toggle : {home->getMusicToggle(), home->getSoundToggle()}) {
            ASSERT_EQ(toggle->getSubItems().size(), 2u);
            EXPECT_EQ(toggle->getSubItems()[0]->getColor(), engine::Color3B(166, 166, 166));
            EXPECT_EQ(toggle->getSubItems()[1]->getColor(), engine::Color3B::WHITE);
            // Off is struck through, on both faces of the button; on carries no mark.
            const auto* off = dynamic_cast<engine::MenuItemSprite*>(toggle->getSubItems()[0]);
            const auto* on = dynamic_cast<engine::MenuItemSprite*>(toggle->getSubItems()[1]);
            ASSERT_NE(off, nullptr);
            ASSERT_NE(on, nullptr);
            // The mark is a child of each face, so a mark on the normal face alone would vanish
            // while the button is held down.
            for (const engine::Node* face : {off->getNormalImage(), off->getSelectedImage()}) {
                ASSERT_EQ(face->getChildrenCount(), 1u);
                const auto* mark = dynamic_cast<const engine::Sprite*>(face->getChildren()[0]);
                ASSERT_NE(mark, nullptr);
                EXPECT_EQ(mark->getContentSize(), engine::Size(50, 40)) << "switch_off.png";
            }
            EXPECT_EQ(on->getNormalImage()->getChildrenCount(), 0u);
        }
    }
}

TEST_F(HomeLayerTest, TheClickPlaysBeforeTheSoundSwitchChanges) {
    HomeLayer* home = enterHome();
    // Stops whatever entering the screen played, so the probe below hears the tap's sound alone.
    AudioProbe::haltEffects();

    tapItem(home->getSoundToggle());  // on -> off: the click is still heard
    EXPECT_EQ(home->getSoundToggle()->getSelectedIndex(), 0u);
    EXPECT_FALSE(SoundManager::getInstance()->isSoundOn());
    // The fallback is the opposite of the expected value, so a setting that was never written
    // fails instead of passing by default.
    EXPECT_FALSE(DBHelper::getBool("sound-status", true));
    EXPECT_TRUE(AudioProbe::isPlayingOnly(AudioProbe::kClickSeconds));
    AudioProbe::haltEffects();

    // The click is asked for while the sound is still off; if the switch changed first, this tap
    // would be heard.
    tapItem(home->getSoundToggle());  // off -> on: silent
    EXPECT_EQ(home->getSoundToggle()->getSelectedIndex(), 1u);
    EXPECT_TRUE(SoundManager::getInstance()->isSoundOn());
    EXPECT_TRUE(DBHelper::getBool("sound-status", false));
    EXPECT_TRUE(AudioProbe::playingEffects().empty());

    // And the choice outlives the screen: the next home screen shows it.
    tapItem(home->getSoundToggle());
    // A layer built anew starts from the stored off state, which the tap above has just written.
    EXPECT_EQ(HomeLayer::create()->getSoundToggle()->getSelectedIndex(), 0u);
}

TEST_F(HomeLayerTest, TheMusicSwitchStartsAndStopsTrack1001AtOnce) {
    // Music starts off so that the first tap has to start it, and sound stays on so that the
    // clicks can be heard.
    storeSwitches(false, true);
    HomeLayer* home = enterHome();
    EXPECT_FALSE(AudioProbe::isMusicAudible()) << "music stored off: nothing on entering";
    EXPECT_EQ(home->getMusicToggle()->getSelectedIndex(), 0u);

    tapItem(home->getMusicToggle());
    EXPECT_TRUE(AudioProbe::isMusicAudible());
    EXPECT_TRUE(DBHelper::getBool("music-status", false));
    EXPECT_TRUE(AudioProbe::isPlayingOnly(AudioProbe::kClickSeconds)) << "the switch clicks";
    AudioProbe::haltEffects();

    tapItem(home->getMusicToggle());
    // The probe listens for the sound itself and the next line asks the engine, so music that is
    // merely silent but still playing fails too.
    EXPECT_FALSE(AudioProbe::isMusicAudible());
    EXPECT_FALSE(engine::AudioEngine::getInstance()->isBackgroundMusicPlaying());
    EXPECT_FALSE(DBHelper::getBool("music-status", true));
    EXPECT_TRUE(AudioProbe::isPlayingOnly(AudioProbe::kClickSeconds));
}

TEST_F(HomeLayerTest, RateOpensTheWebPage) {
    const std::string page = "https://brimble.example.org/rate";
    GamePage::setAddress(page);
    HomeLayer* home = enterHome();
    AudioProbe::haltEffects();
    tapItem(menuItem(home, HomeLayer::kTagRate));
    // The address is set on the class, not on this screen, so it is put back before the checks.
    GamePage::setAddress("");
    // Exactly one recorded line, so a tap that opened the page twice fails.
    EXPECT_EQ(countLines(page), 1);
    EXPECT_TRUE(AudioProbe::isPlayingOnly(AudioProbe::kClickSeconds));
    // The home scene must still be running: opening the page does not leave the screen.
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), home->getParent());
}

TEST_F(HomeLayerTest, EachEnteringSignsInAndAsksForMusicAndTheBanner) {
    // Sign-ins that fail keep the player signed out, so every visit asks again.
    for (int i = 0; i < 3; ++i) {
        // One failure for each of the three visits, queued before the services start.
        gpg::StandInScript::queueSignInResult(gpg::AuthStatus::ErrorCanceled);
    }
    StateManager::initServices(gpg::AndroidPlatformConfiguration(), {}, {});
    for (int visit = 0; visit < 3; ++visit) {
        // Counted before entering: 0, 1, then 2. The first check also shows that starting the
        // services does not itself ask the player to sign in.
        EXPECT_EQ(countLines("StartAuthorizationUI"), visit);
        enterHome();
        // Taking the requests also empties the list, so each visit must show exactly one of its
        // own.
        EXPECT_EQ(takeAdRequests(), (std::vector<std::string>{"show 4"})) << "visit " << visit;
        EXPECT_TRUE(AudioProbe::isMusicAudible()) << "visit " << visit;
        // Without this the music of one visit would still play during the next, and the check
        // would pass although nothing had started it.
        SoundManager::getInstance()->stopBackgroundMusic();
    }
    EXPECT_EQ(countLines("StartAuthorizationUI"), 3);
    StateManager::destroyServices();
    // Clears the scripted sign-in results so none is left for a later test.
    gpg::StandInScript::reset();
}

TEST_F(HomeLayerTest, PlayCrossFadesToAGameSceneInOneSecond) {
    HomeLayer* home = enterHome();
    AudioProbe::haltEffects();
    tapItem(home->getPlayItem());
    EXPECT_TRUE(AudioProbe::isPlayingOnly(AudioProbe::kClickSeconds));

    engine::Director* director = engine::Director::getInstance();
    // The tap only asks for the new scene; the director switches to the transition on the next
    // frame.
    m_stage.step();
    EXPECT_NE(dynamic_cast<engine::TransitionScene*>(director->getRunningScene()), nullptr);
    m_stage.advance(0.9f);
    EXPECT_NE(dynamic_cast<engine::TransitionScene*>(director->getRunningScene()), nullptr)
        << "still fading at 0.9 s";
    // The two advances add up to 1.1 seconds, a little past the one-second fade, so frame steps
    // cannot blur the result.
    m_stage.advance(0.2f);
    EXPECT_NE(dynamic_cast<GameScene*>(director->getRunningScene()), nullptr);
}

TEST_F(HomeLayerTest, TheBackKeyDoesNothing) {
    HomeLayer* home = enterHome();
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // Drops what entering the screen recorded, so any line found at the end comes from the back
    // key.
    clearLines();
    m_stage.key(engine::KeyCode::Back, true);
    m_stage.key(engine::KeyCode::Back, false);
    // A scene change takes effect on a later frame, so a few are run before looking at the running
    // scene.
    m_stage.step(3);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), scene);
    // Catches a change that was asked for but has not yet taken effect.
    EXPECT_FALSE(engine::Director::getInstance()->hasPendingScene());
    EXPECT_EQ(home->getParent(), scene);
    EXPECT_TRUE(getLines().empty());
}

}  // namespace
