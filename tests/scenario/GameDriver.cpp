/*
 * Runs the real application inside a test process and moves it by hand, frame by frame. The
 * constructor fills the settings store and fixes the seed, the hour and the view settings before
 * it launches, so the game starts from known conditions. Input is queued on the view and takes
 * effect in a later step, so actions follow the pattern of tap, step, then look at the state. The
 * getters search the running scene anew at each call, while the jump helpers read the egg and its
 * target nest from it to choose the moment for a tap.
 */
#include "scenario/GameDriver.h"

#include "engine/base/InputEvent.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TextureCache.h"
#include "engine/sdl/FontCache.h"
#include "gameplay/EggSprite.h"
#include "gameplay/GameLayer.h"
#include "gameplay/GameScene.h"
#include "gameplay/NestSprite.h"
#include "host/AutoPlayer.h"
#include "launch/AppEntry.h"
#include "launch/GameApplication.h"
#include "platform/LocalTime.h"
#include "platform/Random.h"
#include "screens/HomeLayer.h"
#include "screens/OverLayer.h"
#include "screens/ScaleMenuItem.h"
#include "settings/DBHelper.h"
#include "shell/VisibleRect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

// Stays set after the driver is destroyed, so a second driver in the process is reported even when
// the first is gone.
bool s_launched = false;

// Without the environment variable the assets are looked for in ./assets, relative to the working
// directory.
std::string assetsDirectory() {
    const char* build = std::getenv("BRIMBLE_BUILD_DIR");
    return std::string(build != nullptr ? build : ".") + "/assets";
}

}  // namespace

GameDriver::GameDriver() : GameDriver(Options{}) {}

GameDriver::GameDriver(const Options& options) {
    // The singletons of the game (score record, sound manager, services) are built once per
    // process, so a second launch in one process would not start from its own store.
    if (s_launched) {
        ADD_FAILURE() << "one launch per process: run each scenario test on its own (ctest does)";
    }
    s_launched = true;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(assetsDirectory());
    // The writable path goes in before the first save, so the preset values land in this driver's
    // temporary folder.
    files->setWritablePath(getDataDirectory());
    if (options.storedBest) {
        DBHelper::saveInt("best-score", *options.storedBest);
    }
    if (options.storedMusic) {
        DBHelper::saveBool("music-status", *options.storedMusic);
    }

    platform::seedRandom(options.seed);
    // Copied by value, because the lambda is called long after `options`, perhaps a temporary, has
    // gone.
    const int hour = options.hour;
    platform::setLocalHourSource([hour] { return hour; });

    engine::ViewSettings settings;
    settings.frameSize = options.frame;
    settings.headless = !options.windowed;
    settings.hostKeys = options.hostKeys;
    engine::View::setDefaultSettings(settings);

    GameApplication* application = brimbleCreateApplication();
    application->initGLContextAttrs();
    // EXPECT rather than ASSERT: a fatal assertion returns from its function, which GoogleTest
    // does not allow in a constructor.
    EXPECT_TRUE(application->applicationDidFinishLaunching());
    engine::Director::getInstance()->setDrawingEnabled(false);
    step();  // the home scene enters
}

// The director goes first, while the caches its scenes draw on still exist. The members are
// destroyed after this body, so the temporary folder outlasts the settings store.
GameDriver::~GameDriver() {
    engine::Director::destroyInstance();
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::FontCache::getInstance().clear();
    engine::MainThreadQueue::getInstance().clear();
    engine::AutoreleasePool::getInstance().clear();
    engine::UserDefault::destroyInstance();
    platform::setLocalHourSource({});
}

void GameDriver::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        engine::Director::getInstance()->stepFrame();
    }
}

void GameDriver::tap(const engine::Vec2& point) {
    // A finger's press and release, in the frame's pixels as the window gives them.
    engine::View* view = engine::Director::getInstance()->getView();
    const engine::Vec2 pixel = view->convertToPixels(point);
    view->queueTouch(engine::InputEvent::Kind::TouchBegan, 0, pixel.x, pixel.y);
    view->queueTouch(engine::InputEvent::Kind::TouchEnded, 0, pixel.x, pixel.y);
}

// A node's position is given in its parent's space, so the parent does the conversion; without a
// parent it is already a world position.
engine::Vec2 GameDriver::worldPositionOf(const engine::Node* node) {
    const engine::Node* parent = node->getParent();
    return parent != nullptr ? parent->convertToWorldSpace(node->getPosition())
                             : node->getPosition();
}

HomeLayer* GameDriver::getHome() const {
    return engine::findChildOfType<HomeLayer>(engine::Director::getInstance()->getRunningScene());
}

// The cast gives null for any other kind of scene, which is how startGame tells that the game has
// not taken over yet.
GameLayer* GameDriver::getGame() const {
    auto* scene = dynamic_cast<GameScene*>(engine::Director::getInstance()->getRunningScene());
    return scene != nullptr ? scene->getGameLayer() : nullptr;
}

OverLayer* GameDriver::getOver() const {
    return engine::findChildOfType<OverLayer>(getGame());
}

// A failed ASSERT leaves this function but not the calling test, which goes on with its next line.
void GameDriver::startGame() {
    HomeLayer* home = getHome();
    ASSERT_NE(home, nullptr) << "not on the home screen";
    tap(worldPositionOf(home->getPlayItem()));
    step(2);
    // Waits at most 120 frames, 2 s of game time, and stops as soon as the game scene runs.
    for (int frame = 0; frame < 120 && getGame() == nullptr; ++frame) {
        step();
    }
    ASSERT_NE(getGame(), nullptr) << "the game scene did not take over";
    step();
}

// The result is signed, negative for a nest heading left. Two steps of 2 points at 1/60 s a frame
// give 120 points per second.
float GameDriver::measureTargetVelocity() {
    // Two equal steps in a row: the nest is in the middle of a leg.
    NestSprite* target = getGame()->getEgg()->getNestTarget();
    float previous = target->getPositionX();
    float lastDelta = 0;
    for (int frame = 0; frame < 600; ++frame) {
        step();
        const float delta = target->getPositionX() - previous;
        previous = target->getPositionX();
        // A turn at the edge changes the step, so one delta alone could mix two legs; a zero delta
        // is a nest at rest.
        if (delta != 0 && std::fabs(delta - lastDelta) < 0.001f) {
            return delta / engine::Director::FIXED_FRAME_STEP;
        }
        lastDelta = delta;
    }
    ADD_FAILURE() << "the target nest never moved steadily";
    return 0;
}

// Measuring steps the game at least one frame, so the next attempt sees a new position. An empty
// prediction counts as no match.
template <typename Wanted>
void GameDriver::tapWhen(Wanted wanted) {
    GameLayer* game = getGame();
    ASSERT_NE(game, nullptr);
    EggSprite* egg = game->getEgg();
    for (int attempt = 0; attempt < 1200; ++attempt) {
        const float velocity = measureTargetVelocity();
        const std::optional<float> predicted = AutoPlayer::predictTargetX(game, velocity);
        const float halfWidth = egg->getNestTarget()->getContentSize().width / 2;
        if (predicted && wanted(*predicted, egg->getPositionX(), halfWidth)) {
            tap(engine::Vec2(200, 300));
            step();
            return;
        }
    }
    FAIL() << "no moment came for the wanted tap";
}

bool GameDriver::jumpToLand() {
    // Keeps 12 points clear of the nest's rim: with a half width of 40, a predicted gap of up to
    // 28 is accepted.
    tapWhen([](float predicted, float eggX, float halfWidth) {
        return std::fabs(predicted - eggX) <= halfWidth - 12;
    });
    stepUntilSettled();
    return getGame()->getEgg()->getState() == EggState::Landed;
}

void GameDriver::jumpToMiss() {
    // Two nests sliding in step can stay within reach of each other for ever, so the target
    // is parked at the far edge from the egg first: then a tap can only miss.
    GameLayer* game = getGame();
    ASSERT_NE(game, nullptr);
    EggSprite* egg = game->getEgg();
    NestSprite* target = egg->getNestTarget();
    const float halfWidth = target->getContentSize().width / 2;
    // Half a width in from the edge keeps the whole nest on screen: on a design 375 wide with a
    // half width of 40, x is 335 or 40.
    const float farX = egg->getPositionX() < VisibleRect::center().x
                           ? VisibleRect::right().x - halfWidth
                           : halfWidth;
    // Stopped before it is placed, or its slide would carry it off the edge again.
    target->doStop();
    target->setPosition(farX, target->getPositionY());
    tap(engine::Vec2(200, 300));
    for (int frame = 0; frame < 600 && egg->getState() != EggState::Missed; ++frame) {
        step();
    }
    ASSERT_EQ(egg->getState(), EggState::Missed);
}

// Steps before it looks, so a call takes at least one frame. Running out of frames is not a
// failure here; callers check the state themselves.
void GameDriver::stepUntilSettled(int frames) {
    EggSprite* egg = getGame()->getEgg();
    for (int frame = 0; frame < frames; ++frame) {
        step();
        if (egg->getState() == EggState::Landed || egg->getState() == EggState::Dead) {
            return;
        }
    }
}
