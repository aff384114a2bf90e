// The backend's window reports what came in and decides nothing: keys with the modifiers
// held, game controller buttons, and a key taken by whoever polls (the View's host keys)
// is never queued. Real SDL events on SDL's dummy video driver.

#include "engine/base/InputEvent.h"
#include "engine/sdl/Window.h"
#include "engine/sdl/support/PushedEvents.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Opens a new window for each test and finds its SDL id, so that key events can be addressed to
// it. Tests push events into SDL's own queue, let the window poll them, and compare the result as
// short text lines.
class DummyWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL reads this hint when its video starts, so it has to be set before the window is
        // opened.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        WindowSettings settings;
        settings.frameWidth = 90;
        settings.frameHeight = 160;
        // A headless window queues no keys, so the input tests need a windowed one.
        settings.headless = false;
        window = Window::open(settings);
        ASSERT_NE(window, nullptr);
        // SDL looks windows up by id, so the ids from 1 to 15 are tried until one answers. An id
        // of 0 is never a window in SDL and serves as "not found yet".
        for (Uint32 id = 1; id < 16 && windowId == 0; ++id) {
            if (SDL_GetWindowFromID(id) != nullptr) {
                windowId = id;
            }
        }
        ASSERT_NE(windowId, 0u);
    }

    // A repeat of 0 is a fresh press or a release; 1 marks the repeats sent while a key is held
    // down.
    void pushKey(Uint32 type, SDL_Keycode key, Uint16 modifiers, Uint8 repeat = 0) {
        testsupport::pushKeyEvent(windowId, type, key, modifiers, repeat);
    }

    void pushButton(Uint32 type, SDL_GameControllerButton button) {
        testsupport::pushButtonEvent(type, button);
    }

    // "down 86 +ctrl" for each key queued.
    static std::vector<std::string> describe(const std::vector<InputEvent>& input) {
        std::vector<std::string> lines;
        for (const InputEvent& event : input) {
            std::string line = event.kind == InputEvent::Kind::KeyPressed ? "down " : "up ";
            line += std::to_string(static_cast<int>(event.key));
            // The modifiers are tried in this fixed order, so a line reads the same however the
            // bits were combined: shift, ctrl, alt, gui. The expected strings in the tests depend
            // on it.
            for (const auto& [bit, name] : {std::pair{KeyModifier::Shift, " +shift"},
                                            {KeyModifier::Ctrl, " +ctrl"},
                                            {KeyModifier::Alt, " +alt"},
                                            {KeyModifier::Gui, " +gui"}}) {
                if ((event.modifiers & bitOf(bit)) != 0) {
                    line += name;
                }
            }
            lines.push_back(line);
        }
        return lines;
    }

    std::unique_ptr<Window> window;
    // Stays 0 until SetUp finds the window; the key events pushed by the tests carry it.
    Uint32 windowId = 0;
};

TEST_F(DummyWindow, KeysArriveWithTheModifiersHeldAndNoMeaningOfTheirOwn) {
    // Pressed with the left Ctrl and released with the right one: both are reported as the same
    // modifier.
    pushKey(SDL_KEYDOWN, SDLK_q, KMOD_LCTRL);
    pushKey(SDL_KEYUP, SDLK_q, KMOD_RCTRL);
    pushKey(SDL_KEYDOWN, SDLK_F11, KMOD_NONE);
    pushKey(SDL_KEYDOWN, SDLK_p, KMOD_LSHIFT | KMOD_RALT | KMOD_LGUI);
    pushKey(SDL_KEYDOWN, SDLK_p, KMOD_NONE, 1);      // held down: a repeat, not a press
    pushKey(SDL_KEYDOWN, SDLK_LSHIFT, KMOD_LSHIFT);  // no key code of its own
    pushKey(SDL_KEYDOWN, SDLK_ESCAPE, KMOD_NONE);
    std::vector<InputEvent> input;
    const WindowEvents events = window->pollEvents(input);
    EXPECT_FALSE(events.quit) << "Ctrl+Q is a key like any other to the window";
    EXPECT_FALSE(window->isFullscreen()) << "so is F11";
    // Seven events give five lines. The repeat and the Shift key itself are dropped, while Shift
    // held with P still shows as a modifier on that key.
    EXPECT_EQ(describe(input), (std::vector<std::string>{"down 86 +ctrl", "up 86 +ctrl", "down 40",
                                                         "down 85 +shift +alt +gui", "down 6"}));
}

TEST_F(DummyWindow, ControllerButtonsAreKeysTheirStartButtonIncluded) {
    pushButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START);
    pushButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_START);
    pushButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A);
    pushButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_Y);  // none of the game's
    std::vector<InputEvent> input;
    window->pollEvents(input);
    // Four events give three lines, since Y has no key to become. Buttons arrive in the same queue
    // and form as keys, without modifiers.
    EXPECT_EQ(describe(input), (std::vector<std::string>{"down 101", "up 101", "down 100"}));
}

TEST_F(DummyWindow, AKeyThePollerTakesIsNeverQueuedAndTheRestKeepTheirOrder) {
    pushKey(SDL_KEYDOWN, SDLK_SPACE, KMOD_NONE);
    pushKey(SDL_KEYDOWN, SDLK_p, KMOD_NONE);
    pushKey(SDL_KEYUP, SDLK_p, KMOD_NONE);
    pushKey(SDL_KEYUP, SDLK_SPACE, KMOD_NONE);
    std::vector<std::string> offered;
    std::vector<InputEvent> input;
    window->pollEvents(input, [&offered](const InputEvent& key) {
        offered.push_back(describe({key}).front());
        // Returning true takes the key, and here that covers both the press and the release of P.
        // Taking only the press would leave a release in the queue with no press before it.
        return key.key == KeyCode::P;
    });
    EXPECT_EQ(offered, (std::vector<std::string>{"down 14", "down 85", "up 85", "up 14"}))
        << "every key is offered, in order, before it is queued";
    EXPECT_EQ(describe(input), (std::vector<std::string>{"down 14", "up 14"}));
}

TEST(HeadlessWindow, ReportsOnlyAQuitAndQueuesNothing) {
    WindowSettings settings;
    settings.frameWidth = 8;
    settings.frameHeight = 8;
    settings.headless = true;
    std::unique_ptr<Window> window = Window::open(settings);
    ASSERT_NE(window, nullptr);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_SPACE;
    SDL_PushEvent(&key);
    std::vector<InputEvent> input;
    // Polled before the quit is pushed, so this shows that a key alone neither ends the game nor
    // reaches the queue. One poll for both events could not tell them apart.
    EXPECT_FALSE(window->pollEvents(input).quit);
    EXPECT_TRUE(input.empty());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_TRUE(window->pollEvents(input).quit);
}

}  // namespace
