// Keys and a game controller's south button play the game as a finger does: SDL events
// pushed onto SDL's queue, read by the game's window (SDL's dummy video driver), rewritten
// into taps by the desktop host's KeyTaps and handled by the real game.

#include "KeyTaps.h"

#include "engine/director/Director.h"
#include "engine/director/TransitionScene.h"
#include "engine/director/View.h"
#include "gameplay/EggSprite.h"
#include "gameplay/GameLayer.h"
#include "gameplay/GameState.h"
#include "scenario/GameDriver.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

class KeyPlay : public ::testing::Test {
protected:
    static GameDriver::Options windowed() {
        GameDriver::Options options;
        options.windowed = true;
        return options;
    }

    // What the host does each frame: read the window's events, turn presses into taps, step.
    void frame() {
        engine::Director::getInstance()->getView()->pollEvents();
        taps.beforeFrame();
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
    KeyTaps taps;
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
    driver.step();
    EXPECT_EQ(driver.getOver(), nullptr) << "the south button pressed replay";
    EXPECT_EQ(driver.getGame()->getState(), GameState::Playing);
    EXPECT_EQ(egg()->getState(), EggState::Ready);
}

}  // namespace
