// Keys and a game controller's buttons play the game as a finger does: SDL events pushed
// onto SDL's queue, read by the game's window (SDL's dummy video driver) and heard by the
// game's own screens, which act as a tap on them would. The window keeps the keys of the
// host GameHost gives it: the back key (Escape) pauses a game in play, and is the back key
// everywhere else.

#include "engine/director/Director.h"
#include "engine/director/TransitionScene.h"
#include "engine/director/View.h"
#include "gameplay/EggSprite.h"
#include "gameplay/GameLayer.h"
#include "gameplay/GameState.h"
#include "host/GameHost.h"
#include "scenario/GameDriver.h"
#include "screens/OverLayer.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

class KeyPlay : public ::testing::Test {
protected:
    static GameDriver::Options windowed() {
        GameDriver::Options options;
        options.windowed = true;
        options.hostKeys = GameHost::withGameKeys(engine::host_keys::desktop());
        return options;
    }

    // What the host does each frame: read the window's events, then step. What the host
    // keys did is kept in `host`.
    void frame() {
        host = engine::Director::getInstance()->getView()->pollEvents();
        driver.step();
    }

    void pressKey(SDL_Keycode key) {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event event{};
            event.type = type;
            event.key.keysym.sym = key;
            SDL_PushEvent(&event);
        }
        frame();
    }

    void pressButton(SDL_GameControllerButton button) {
        for (Uint32 type : {SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLERBUTTONUP}) {
            SDL_Event event{};
            event.type = type;
            event.cbutton.button = static_cast<Uint8>(button);
            SDL_PushEvent(&event);
        }
        frame();
    }

    bool fading() const {
        return dynamic_cast<engine::TransitionScene*>(
                   engine::Director::getInstance()->getRunningScene()) != nullptr;
    }

    EggSprite* egg() const { return driver.getGame()->getEgg(); }

    GameDriver driver{windowed()};
    engine::HostEvents host;
};

TEST_F(KeyPlay, EnterPressesPlaySpaceAndUpJumpAndEnterInPlayDoesNot) {
    pressKey(SDLK_UP);  // means nothing on the home screen
    EXPECT_FALSE(fading());
    ASSERT_NE(driver.getHome(), nullptr);

    pressKey(SDLK_RETURN);
    driver.step();
    EXPECT_TRUE(fading()) << "Enter pressed the play button";
    driver.step(90);
    ASSERT_NE(driver.getGame(), nullptr);
    ASSERT_EQ(egg()->getState(), EggState::Ready);

    pressKey(SDLK_RETURN);
    EXPECT_EQ(egg()->getState(), EggState::Ready) << "Enter does not jump";
    pressKey(SDLK_SPACE);
    EXPECT_EQ(egg()->getState(), EggState::Jumping);
    driver.stepUntilSettled();
    const EggState afterSpace = egg()->getState();
    ASSERT_TRUE(afterSpace == EggState::Landed || afterSpace == EggState::Dead);
    if (afterSpace == EggState::Landed) {
        pressKey(SDLK_UP);
        EXPECT_EQ(egg()->getState(), EggState::Jumping);
    }
}

TEST_F(KeyPlay, TheSouthButtonPlaysJumpsAndReplays) {
    pressButton(SDL_CONTROLLER_BUTTON_A);
    driver.step(90);
    ASSERT_NE(driver.getGame(), nullptr) << "the south button pressed play";
    pressButton(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(egg()->getState(), EggState::Jumping);
    driver.stepUntilSettled();

    driver.jumpToMiss();
    driver.stepUntilSettled();
    ASSERT_NE(driver.getOver(), nullptr);
    pressButton(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(driver.getOver(), nullptr) << "the south button pressed replay";
    EXPECT_EQ(driver.getGame()->getState(), GameState::Playing);
    EXPECT_EQ(egg()->getState(), EggState::Ready) << "the press that replays does not jump too";
}

// Escape pauses and resumes a game in play, as P does; on the home screen, during the
// cross-fade and on the game-over screen it is the back key, which the game hears.
TEST_F(KeyPlay, EscapePausesAGameInPlayAndIsTheBackKeyElsewhere) {
    pressKey(SDLK_ESCAPE);
    EXPECT_FALSE(host.pauseToggled) << "the home screen's back key";
    pressKey(SDLK_RETURN);
    driver.step();
    ASSERT_TRUE(fading());
    pressKey(SDLK_ESCAPE);
    EXPECT_FALSE(host.pauseToggled) << "no game is played during the cross-fade";
    driver.step(90);
    ASSERT_NE(driver.getGame(), nullptr);

    pressKey(SDLK_ESCAPE);
    EXPECT_TRUE(host.pauseToggled) << "a game in play pauses";
    pressKey(SDLK_BACKSPACE);
    EXPECT_TRUE(host.pauseToggled) << "and resumes: Backspace is the same back key";

    driver.jumpToMiss();
    driver.stepUntilSettled();
    ASSERT_NE(driver.getOver(), nullptr);
    pressKey(SDLK_ESCAPE);
    EXPECT_FALSE(host.pauseToggled) << "the game-over screen's back key";
    EXPECT_NE(driver.getOver(), nullptr);
}

}  // namespace
