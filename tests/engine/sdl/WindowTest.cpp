// The windowed host path, on SDL's dummy video driver: real SDL events pushed onto SDL's
// queue go through the window's event handling, the view's queue and the dispatcher.

#include "engine/director/Device.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TextureCache.h"
#include "engine/sdl/support/PushedEvents.h"
#include "support/LogCapture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Fixture for the windowed tests: each one gets a new Director and a 720 x 1280 windowed view with
// a design 375 points wide. Two listeners on the scene turn what the game hears into strings in
// `events`. Tests push SDL events, call `pollEvents` to take them off SDL's queue and get the
// host's share, then `stepFrame` to have the rest dispatched, in that order.
class WindowedView : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL reads this hint when its video subsystem starts, so it has to be set before the view
        // is created.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        Director::destroyInstance();
        ViewSettings settings;
        settings.frameSize = Size(720.0f, 1280.0f);
        settings.headless = false;
        view = View::createWithSettings("window", settings);
        // A fatal failure here makes gtest skip the test body, so no test runs with a null view;
        // TearDown still runs.
        ASSERT_NE(view, nullptr);
        Director::getInstance()->setView(view);
        // Fixed width gives 720 / 375 = 1.92 frame pixels a point; 1280 of them are 666.67 points,
        // near enough to the design's 667 for the tolerances below.
        view->setDesignResolutionSize(375.0f, 667.0f, ResolutionPolicy::FixedWidth);
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        // One frame is out before any test body starts. The test that plugs in a controller
        // depends on it, because the window looks for controllers only after its first frame.
        Director::getInstance()->stepFrame();

        auto* touches = EventListenerTouchOneByOne::create();
        // `location` is taken from the start of a touch only; an end or a cancel leaves it as it
        // was.
        touches->onTouchBegan = [this](Touch* touch, Event*) {
            events.push_back("began");
            location = touch->getLocation();
            return true;
        };
        touches->onTouchEnded = [this](Touch*, Event*) { events.push_back("ended"); };
        touches->onTouchCancelled = [this](Touch*, Event*) { events.push_back("cancelled"); };
        auto* keys = EventListenerKeyboard::create();
        // Keys are recorded by the number of their KeyCode, so changing a value in that enum
        // breaks the expected strings, such as "down 6" for Escape.
        keys->onKeyPressed = [this](KeyCode key, Event*) {
            events.push_back("down " + std::to_string(static_cast<int>(key)));
        };
        keys->onKeyReleased = [this](KeyCode key, Event*) {
            events.push_back("up " + std::to_string(static_cast<int>(key)));
        };
        auto* dispatcher = Director::getInstance()->getEventDispatcher();
        dispatcher->addEventListenerWithSceneGraphPriority(touches, scene);
        dispatcher->addEventListenerWithSceneGraphPriority(keys, scene);
        // The view's window is the only one; find its id.
        for (Uint32 id = 1; id < 16 && windowId == 0; ++id) {
            // SDL returns null for an id with no window, and 0 is never a window's id. If nothing
            // is found below 16, `windowId` stays 0 and the assertion after the loop stops the
            // test.
            if (SDL_GetWindowFromID(id) != nullptr) {
                windowId = id;
            }
        }
        ASSERT_NE(windowId, 0u);
        // Mouse events are in window coordinates and the window may be smaller than the frame, so
        // tests measure their clicks from this size and not from 720 x 1280.
        SDL_GetWindowSize(SDL_GetWindowFromID(windowId), &windowWidth, &windowHeight);
    }

    void TearDown() override {
        // The texture cache is a singleton apart from the Director, so it is emptied separately,
        // once the Director is gone. The next test makes a new view and must not meet textures
        // left by this one.
        Director::destroyInstance();
        TextureCache::getInstance()->removeAllTextures();
    }

    // Serves for press and release alike, as SDL uses the same `button` member for both. `which`
    // stays 0, so the event counts as a real mouse and not as SDL's copy of a finger.
    void pushMouse(Uint32 type, int x, int y) {
        SDL_Event event{};
        event.type = type;
        event.button.windowID = windowId;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
    }

    // The repeat count keeps its default of 0, so each call is a new press or a release, not a key
    // held down.
    void pushKey(Uint32 type, SDL_Keycode key, Uint16 modifiers = KMOD_NONE) {
        testsupport::pushKeyEvent(windowId, type, key, modifiers);
    }

    // Controller events carry no window id in SDL, so unlike the other helpers this one passes
    // none.
    void pushButton(Uint32 type, SDL_GameControllerButton button) {
        testsupport::pushButtonEvent(type, button);
    }

    // A finger at the fraction (x, y) of the window.
    void pushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.windowID = windowId;
        // All fingers share one touch device; the finger id alone ties a FINGERUP to its
        // FINGERDOWN.
        event.tfinger.touchId = 1;
        event.tfinger.fingerId = finger;
        event.tfinger.x = x;
        event.tfinger.y = y;
        SDL_PushEvent(&event);
    }

    // The event's data fields stay 0, so a pushed SIZE_CHANGED does not say the new size: a test
    // has to resize the real window first.
    void pushWindowEvent(Uint8 what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = windowId;
        event.window.event = what;
        SDL_PushEvent(&event);
    }

    View* view = nullptr;
    Scene* scene = nullptr;
    Uint32 windowId = 0;
    int windowWidth = 0;
    int windowHeight = 0;
    // In order of arrival. Only the tests clear it, so one with several phases has to do so
    // between them.
    std::vector<std::string> events;
    Vec2 location;
};

// Press and release are both queued before a single poll and a single step, so neither may swallow
// the other. The design's middle is 375 / 2 = 187.5 and 667 / 2 = 333.5; the tolerance takes up
// the halving to whole window pixels.
TEST_F(WindowedView, AClickInsideOneFrameIsATapAtTheRightDesignPoint) {
    pushMouse(SDL_MOUSEBUTTONDOWN, windowWidth / 2, windowHeight / 2);
    pushMouse(SDL_MOUSEBUTTONUP, windowWidth / 2, windowHeight / 2);
    const View::HostEvents host = view->pollEvents();
    EXPECT_FALSE(host.quit);
    Director::getInstance()->stepFrame();
    EXPECT_EQ(events, (std::vector<std::string>{"began", "ended"}));
    // The window is the frame scaled to fit the display: its middle is the design middle.
    EXPECT_NEAR(location.x, 187.5f, 1.5f);
    EXPECT_NEAR(location.y, 333.5f, 1.5f);
}

TEST_F(WindowedView, AResizedWindowKeepsTheFramesShapeAndClicksMapThroughItsBars) {
    // Wider than the frame's shape: bars left and right, the frame 700 high and centred.
    SDL_SetWindowSize(SDL_GetWindowFromID(windowId), 1000, 700);
    pushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
    // The resize is handled in a poll of its own, so the clicks pushed later are mapped through
    // the new box.
    view->pollEvents();
    // 393.75 pixels wide, which leaves bars of 303.125 on each side.
    const float boxWidth = 720.0f * 700.0f / 1280.0f;
    const float boxLeft = (1000.0f - boxWidth) / 2.0f;
    const float designScale = 720.0f / 375.0f;  // frame pixels a design point, fixed width

    // A click in a bar is no touch at all.
    pushMouse(SDL_MOUSEBUTTONDOWN, 100, 350);
    pushMouse(SDL_MOUSEBUTTONUP, 100, 350);
    view->pollEvents();
    Director::getInstance()->stepFrame();
    // x = 100 is left of the box, which starts at 303.125. The release has to be dropped as well
    // as the press, or "ended" would stand here alone.
    EXPECT_TRUE(events.empty());

    // A quarter of the way across the frame and three quarters down it.
    const int x = static_cast<int>(boxLeft + boxWidth / 4.0f);
    // x is 303.125 + 98.4375 cut to 401, and 525 is three quarters of 700.
    pushMouse(SDL_MOUSEBUTTONDOWN, x, 525);
    pushMouse(SDL_MOUSEBUTTONUP, x, 525);
    view->pollEvents();
    Director::getInstance()->stepFrame();
    EXPECT_EQ(events, (std::vector<std::string>{"began", "ended"}));
    // A quarter of 720 is 180 frame pixels, or 93.75 points. One window pixel is about 0.95 points
    // here, so the tolerance allows for roughly two of them.
    EXPECT_NEAR(location.x, 180.0f / designScale, 2.0f);
    // Window y counts down from the top and design y up from the bottom, hence the subtraction:
    // 1280 - 960 = 320 frame pixels, or 166.67 points.
    EXPECT_NEAR(location.y, (1280.0f - 960.0f) / designScale, 2.0f);
}

// Both keys arrive as KeyCode 6. All four events go through one poll, so this also checks that
// presses and releases keep their order.
TEST_F(WindowedView, EscapeAndBackspaceAreTheBackKey) {
    for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_BACKSPACE}) {
        pushKey(SDL_KEYDOWN, key);
        pushKey(SDL_KEYUP, key);
    }
    view->pollEvents();
    Director::getInstance()->stepFrame();
    EXPECT_EQ(events, (std::vector<std::string>{"down 6", "up 6", "down 6", "up 6"}));
}

// A key pressed, and what the game and the host make of it.
struct KeyCase {
    SDL_Keycode key;
    Uint16 modifiers;
    const char* heard;  // null: the game hears nothing
    // What the poll that takes this press must report, in `quit` and `pauseToggled`; neither is a
    // lasting state.
    bool quit;
    bool pause;
};

// Only presses are pushed, so no "up" is expected. Return and the keypad's Enter share one code,
// and Q belongs to the game until Ctrl is held. F11 sets neither flag and is not heard; its effect
// shows only in `isFullscreen` after the loop.
TEST_F(WindowedView, PressKeysReachTheGameAndHostKeysNever) {
    const KeyCase cases[] = {
        {SDLK_SPACE, KMOD_NONE, "down 14", false, false},
        {SDLK_UP, KMOD_NONE, "down 22", false, false},
        {SDLK_RETURN, KMOD_NONE, "down 9", false, false},
        {SDLK_KP_ENTER, KMOD_NONE, "down 9", false, false},
        {SDLK_q, KMOD_NONE, "down 86", false, false},
        {SDLK_q, KMOD_LCTRL, nullptr, true, false},
        {SDLK_p, KMOD_NONE, nullptr, false, true},
        {SDLK_F11, KMOD_NONE, nullptr, false, false},
    };
    for (const KeyCase& c : cases) {
        // Each row is judged alone; without this the keys of earlier rows would still be in the
        // list.
        events.clear();
        pushKey(SDL_KEYDOWN, c.key, c.modifiers);
        const View::HostEvents host = view->pollEvents();
        Director::getInstance()->stepFrame();
        // All rows fail on the same source lines, so the trace names the key in the message.
        SCOPED_TRACE(SDL_GetKeyName(c.key));
        EXPECT_EQ(host.quit, c.quit);
        EXPECT_EQ(host.pauseToggled, c.pause);
        // The whole list is compared, so a key heard twice fails just as a key not heard does.
        EXPECT_EQ(events, c.heard ? std::vector<std::string>{c.heard} : std::vector<std::string>{});
    }
    EXPECT_TRUE(view->isFullscreen()) << "F11 switched fullscreen on";
}

// Which keys are the host's is the host's table: a modifier the row does not name makes the
// key the game's again, Shift is never looked at, and a host key's release is the host's too.
TEST_F(WindowedView, HostKeysMatchTheirModifiersAndTheirReleasesNeverReachTheGame) {
    // Rows to read against each other: Ctrl+Shift+Q still quits, while Ctrl+Alt+Q goes to the game
    // because of the Alt. P pauses with Shift but is the game's with Ctrl, and F11 is the game's
    // with Gui.
    const KeyCase cases[] = {
        {SDLK_q, KMOD_LCTRL | KMOD_LSHIFT, nullptr, true, false},
        {SDLK_q, KMOD_RCTRL | KMOD_LALT, "down 86", false, false},
        {SDLK_p, KMOD_LCTRL, "down 85", false, false},
        {SDLK_p, KMOD_RSHIFT, nullptr, false, true},
        {SDLK_F11, KMOD_LGUI, "down 40", false, false},
    };
    for (const KeyCase& c : cases) {
        events.clear();
        pushKey(SDL_KEYDOWN, c.key, c.modifiers);
        const View::HostEvents host = view->pollEvents();
        Director::getInstance()->stepFrame();
        // The same key stands in several rows, so the trace adds the modifier bits: Ctrl+Shift+Q
        // is 64 + 1 and reads "Q 65".
        SCOPED_TRACE(std::string(SDL_GetKeyName(c.key)) + " " + std::to_string(c.modifiers));
        EXPECT_EQ(host.quit, c.quit);
        EXPECT_EQ(host.pauseToggled, c.pause);
        EXPECT_EQ(events, c.heard ? std::vector<std::string>{c.heard} : std::vector<std::string>{});
    }
    EXPECT_FALSE(view->isFullscreen()) << "Gui+F11 is not the fullscreen key";
    events.clear();
    // The releases carry no modifiers, the form in which P and F11 are the host's own keys.
    for (SDL_Keycode key : {SDLK_p, SDLK_F11}) {
        pushKey(SDL_KEYUP, key);
    }
    const View::HostEvents released = view->pollEvents();
    Director::getInstance()->stepFrame();
    EXPECT_FALSE(released.pauseToggled) << "a release toggles nothing";
    EXPECT_FALSE(view->isFullscreen());
    EXPECT_TRUE(events.empty()) << "nor does the game hear it";
}

// A host that keeps no keys for itself (or others) leaves every key to the game.
TEST(HostKeyTable, IsTheHostsToChoose) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    Director::destroyInstance();
    ViewSettings settings;
    settings.frameSize = Size(90.0f, 160.0f);
    settings.headless = false;
    // This table takes the place of the default one and does not add to it, so P and F11 lose
    // their host meaning. The row names the engine's KeyCode, not an SDL key: Escape matches
    // because it arrives as Back.
    settings.hostKeys = {{KeyCode::Back, 0, HostAction::TogglePause}};
    View* view = View::createWithSettings("window", settings);
    ASSERT_NE(view, nullptr);
    Director::getInstance()->setView(view);
    auto* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Director::getInstance()->stepFrame();
    std::vector<std::string> heard;
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [&heard](KeyCode key, Event*) {
        heard.push_back(std::to_string(static_cast<int>(key)));
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys,
                                                                                          scene);
    for (SDL_Keycode key : {SDLK_p, SDLK_F11, SDLK_ESCAPE}) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        // The window id stays 0 here, unlike in the fixture's helper, and the keys are still
        // expected to arrive.
        event.key.keysym.sym = key;
        SDL_PushEvent(&event);
    }
    const View::HostEvents host = view->pollEvents();
    Director::getInstance()->stepFrame();
    EXPECT_TRUE(host.pauseToggled) << "Escape pauses, as this host's table says";
    EXPECT_FALSE(view->isFullscreen());
    EXPECT_EQ(heard, (std::vector<std::string>{"85", "40"})) << "P and F11 are the game's here";
    // The listener holds a reference to the local `heard`, so the Director has to go before the
    // test returns and no later frame can call it.
    Director::destroyInstance();
}

// A reaches the game as 100, Back gives the same 6 as Escape, and X gives nothing at all. Back
// gets no release here, so no "up 6" is expected. Start is the host's pause button, and neither
// its press nor its release is heard by the game.
TEST_F(WindowedView, ControllerButtonsAreTheSouthButtonBackAndPause) {
    pushButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A);
    pushButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A);
    pushButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_BACK);
    pushButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_X);
    EXPECT_FALSE(view->pollEvents().pauseToggled);
    Director::getInstance()->stepFrame();
    EXPECT_EQ(events, (std::vector<std::string>{"down 100", "up 100", "down 6"}));

    events.clear();
    pushButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START);
    pushButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE(view->pollEvents().pauseToggled);
    Director::getInstance()->stepFrame();
    EXPECT_TRUE(events.empty());
}

// Here the input comes from a virtual joystick and not from pushed events, so SDL's own path is
// covered too: the device is announced, the window opens it, and its state changes become button
// events.
TEST_F(WindowedView, AControllerPluggedInIsOpenedAndItsButtonsArrive) {
    // The result is a device index, or negative on failure. It is not the instance id by which an
    // open joystick is looked up below.
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    ASSERT_TRUE(SDL_IsGameController(device)) << "SDL maps a virtual controller itself";
    // SDL drops controller input while no window of the process has the keyboard focus,
    // and the dummy driver never gives it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    testsupport::LogCapture log;
    view->pollEvents();  // SDL reports it added; the window opens it
    // Counted before the controller is detached, since "disconnected" contains "connected" as
    // well.
    EXPECT_EQ(log.countContaining({"GameControllers:", "connected"}), 1u);
    // SDL finds a joystick by instance id only while it is open, so a non-null result shows that
    // the window opened it and still holds it. The pointer is borrowed and must not be closed
    // here.
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    ASSERT_NE(joystick, nullptr) << "the window keeps the controller open";

    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    // Setting a virtual button only stores its state; the update turns the change into an event.
    // Without an update between press and release SDL would see no change.
    SDL_JoystickUpdate();
    view->pollEvents();
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, SDL_RELEASED);
    SDL_JoystickUpdate();
    view->pollEvents();
    // Two polls came before this one step, so the view's queue must hold the press until the
    // release has joined it.
    Director::getInstance()->stepFrame();
    EXPECT_EQ(events, (std::vector<std::string>{"down 100", "up 100"}));

    SDL_JoystickDetachVirtual(device);
    view->pollEvents();
    EXPECT_EQ(log.countContaining({"GameControllers:", "disconnected"}), 1u);
}

// A tap given as a finger must come out once, at the same design point as a click in the window's
// middle, whatever the window's size, because finger positions are fractions.
TEST_F(WindowedView, FingersOnATouchScreenAreTouchesAndTheirMouseCopiesAreNot) {
    pushFinger(SDL_FINGERDOWN, 77, 0.5f, 0.5f);
    SDL_Event copy{};
    copy.type = SDL_MOUSEBUTTONDOWN;
    copy.button.windowID = windowId;
    // SDL marks the mouse events it makes out of touches with this id. The copy is pushed between
    // the finger's down and up; if it were taken for a click, "began" would be heard twice.
    copy.button.which = SDL_TOUCH_MOUSEID;
    copy.button.button = SDL_BUTTON_LEFT;
    copy.button.x = windowWidth / 2;
    copy.button.y = windowHeight / 2;
    SDL_PushEvent(&copy);
    pushFinger(SDL_FINGERUP, 77, 0.5f, 0.5f);
    view->pollEvents();
    Director::getInstance()->stepFrame();
    EXPECT_EQ(events, (std::vector<std::string>{"began", "ended"}));
    EXPECT_NEAR(location.x, 187.5f, 1.5f);
    EXPECT_NEAR(location.y, 333.5f, 1.5f);

    // A finger that is down when the app leaves is cancelled.
    events.clear();
    pushFinger(SDL_FINGERDOWN, 78, 0.25f, 0.75f);
    view->pollEvents();
    // The touch gets a frame to itself, so it is already under way in the game when the focus
    // goes.
    Director::getInstance()->stepFrame();
    // No FINGERUP is pushed, so the loss of focus alone must end the touch.
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    view->pollEvents();
    Director::getInstance()->stepFrame();
    EXPECT_EQ(events, (std::vector<std::string>{"began", "cancelled"}));
}

// Each poll reports only what happened since the one before: the restore is polled separately from
// the minimise, and the later loss of focus counts as going to the background again. No frame is
// stepped, as all this is the host's business.
TEST_F(WindowedView, MinimisingIsTheBackgroundAndRestoringTheForeground) {
    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    View::HostEvents host = view->pollEvents();
    EXPECT_TRUE(host.enteredBackground);
    EXPECT_FALSE(host.enteredForeground);
    pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    host = view->pollEvents();
    EXPECT_TRUE(host.enteredForeground);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_TRUE(view->pollEvents().enteredBackground);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_TRUE(view->pollEvents().quit);
}

// The window's own pixels as the renderer left them, whole (not only the frame's box).
std::vector<Uint32> windowPixels(Uint32 windowId, int& width, int& height) {
    // The renderer is the view's and only borrowed. An empty result means failure; with no
    // renderer, `width` and `height` keep the values the caller gave them.
    SDL_Renderer* renderer = SDL_GetRenderer(SDL_GetWindowFromID(windowId));
    std::vector<Uint32> pixels;
    if (renderer == nullptr || SDL_GetRendererOutputSize(renderer, &width, &height) != 0) {
        return pixels;
    }
    SDL_Rect previous;
    // Kept so that it can be put back at the end, even when the read fails; the view's renderer
    // must not notice the call.
    SDL_RenderGetViewport(renderer, &previous);
    // With a null rectangle SDL reads the current viewport only, so it is first widened to the
    // whole output; otherwise the bars could be missed.
    SDL_RenderSetViewport(renderer, nullptr);
    // Each side is widened before multiplying, so the product is not computed in int.
    pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                             width * 4) != 0) {
        pixels.clear();
    }
    SDL_RenderSetViewport(renderer, &previous);
    return pixels;
}

// Draws a red scene with a blue square in its top left corner into a 1000 x 700 window, then reads
// the window's own pixels to see where the box, the bars and the square ended up.
TEST_F(WindowedView, FramesAreDrawnStraightIntoTheWindowsBoxWithBlackBars) {
    SDL_SetWindowSize(SDL_GetWindowFromID(windowId), 1000, 700);
    pushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
    view->pollEvents();
    scene->addChild(LayerColor::create(Color4B(200, 30, 40, 255)));
    // A square of 75 points at the design's top left: 75 × 1.92 frame pixels, shown at
    // 700 / 1280 of that in the window.
    auto* corner = LayerColor::create(Color4B(20, 40, 220, 255), 75.0f, 75.0f);
    // Design y counts up, so the square's lower edge sits at 667 - 75 = 592 for it to reach the
    // top.
    corner->setPosition(0.0f, 667.0f - 75.0f);
    scene->addChild(corner);
    Director::getInstance()->stepFrame();
    int width = 0;
    int height = 0;
    const std::vector<Uint32> pixels = windowPixels(windowId, width, height);
    // The sizes must hold before any pixel is read, because `at` counts on rows of exactly 1000.
    ASSERT_EQ(width, 1000);
    ASSERT_EQ(height, 700);
    ASSERT_EQ(pixels.size(), 1000u * 700u);
    // The mask drops the alpha byte, leaving 0xRRGGBB: the scene's 200, 30, 40 is 0xc81e28.
    auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * 1000 + x] & 0xffffff; };
    const int boxWidth = static_cast<int>(720.0f * 700.0f / 1280.0f);  // 393
    const int boxLeft = (1000 - boxWidth) / 2;
    const int square = static_cast<int>(75.0f * 720.0f / 375.0f * 700.0f / 1280.0f);  // 78
    // Samples stay 3 pixels off each edge so that rounding cannot tip them over. The box starts at
    // 303, so the bar is read at 300; the square ends near 303 + 78 = 381 and is read at 378 and
    // 384.
    EXPECT_EQ(at(boxLeft - 3, 350), 0x000000u) << "the left bar";
    EXPECT_EQ(at(boxLeft + boxWidth + 3, 350), 0x000000u) << "the right bar";
    EXPECT_EQ(at(500, 350), 0xc81e28u) << "the frame's middle";
    EXPECT_EQ(at(boxLeft + square - 3, square - 3), 0x1428dcu) << "inside the square";
    EXPECT_EQ(at(boxLeft + square + 3, square + 3), 0xc81e28u) << "just outside it";

    std::vector<unsigned char> rgba;
    int frameWidth = 0;
    int frameHeight = 0;
    testsupport::LogCapture log;
    // The fixture does not set `keepFramePixels`, so the read has to refuse and log a line naming
    // that setting. The capture starts just before the call and sees nothing earlier.
    EXPECT_FALSE(view->readFramePixels(rgba, frameWidth, frameHeight))
        << "the frame's own pixels were never drawn";
    EXPECT_EQ(log.countContaining({"keepFramePixels"}), 1u);
}

// Three polls take the window through its start: before any frame nothing is opened, after the
// first frame the waiting controller is, and after the second it is not opened again.
TEST(WindowedControllers, AreLookedForOnlyOnceTheFirstFrameIsShown) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    Director::destroyInstance();
    ViewSettings settings;
    settings.frameSize = Size(720.0f, 1280.0f);
    settings.headless = false;
    View* view = View::createWithSettings("window", settings);
    ASSERT_NE(view, nullptr);
    Director::getInstance()->setView(view);
    // The test's own hold on the joysticks, so a controller can be plugged in before the
    // window looks for any.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    testsupport::LogCapture log;
    view->pollEvents();
    EXPECT_EQ(log.countContaining({"GameControllers:", "connected"}), 0u)
        << "no controller is opened before a frame is shown";
    // The frame is made on the view directly, without a scene or `stepFrame`: showing it is what
    // counts.
    view->beginFrame();
    view->endFrame();
    view->pollEvents();
    EXPECT_EQ(log.countContaining({"GameControllers:", "connected"}), 1u)
        << "the one plugged in before is found once the first frame is out";
    view->beginFrame();
    view->endFrame();
    view->pollEvents();
    EXPECT_EQ(log.countContaining({"GameControllers:", "connected"}), 1u) << "and only once";
    // The view goes first, while the joystick is still attached. SDL counts the starts of a
    // subsystem, so the test's own hold keeps joysticks running until the device is detached, and
    // is given back last.
    Director::destroyInstance();
    SDL_JoystickDetachVirtual(device);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

// What a launch does while the renderer starts begins in the hook: once the frame is known
// and before the window has a renderer, with the largest size the window will show the
// frame at (pictures shrunk ahead for it); a headless view, whose renderer costs nothing
// to make, never calls it.
TEST(BeforeRenderer, IsCalledOnceWithTheFrameBeforeTheWindowHasARenderer) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    for (const bool headless : {false, true}) {
        SCOPED_TRACE(headless ? "headless" : "windowed");
        Director::destroyInstance();
        ViewSettings settings;
        settings.frameSize = Size(360.0f, 640.0f);
        settings.headless = headless;
        // The hook runs before `createWithSettings` has returned a view, so the title is the only
        // way for it to find the window.
        settings.title = "before the renderer";
        std::vector<Size> frames;
        float shownScale = 0.0f;
        // Starts as the failing answer: if the hook never runs or finds no window, the check below
        // cannot pass by accident.
        bool rendererMade = true;
        settings.beforeRenderer = [&](const Size& frame, float largestShownScale) {
            frames.push_back(frame);
            shownScale = largestShownScale;
            SDL_Window* window = nullptr;
            // Goes on past windows with other titles and stops at the first match.
            for (Uint32 id = 1; window == nullptr && id < 1000; ++id) {
                SDL_Window* candidate = SDL_GetWindowFromID(id);
                if (candidate != nullptr &&
                    std::string(SDL_GetWindowTitle(candidate)) == "before the renderer") {
                    window = candidate;
                }
            }
            rendererMade = window == nullptr || SDL_GetRenderer(window) != nullptr;
        };
        View* view = View::createWithSettings("window", settings);
        ASSERT_NE(view, nullptr);
        Director::getInstance()->setView(view);
        if (headless) {
            EXPECT_TRUE(frames.empty());
        } else {
            ASSERT_EQ(frames.size(), 1u);
            EXPECT_FLOAT_EQ(frames[0].width, 360.0f);
            EXPECT_FLOAT_EQ(frames[0].height, 640.0f);
            EXPECT_FALSE(rendererMade) << "the window is there, its renderer not yet";
            EXPECT_GT(shownScale, 1.0f) << "the dummy display is larger than the frame";
            // The scale given ahead has to be the one the view reports later, since pictures are
            // shrunk for it before the renderer exists. No design size is set, so one point is one
            // frame pixel.
            EXPECT_FLOAT_EQ(shownScale, view->getLargestPixelsPerPoint())
                << "what the view says once its renderer is up (the frame is its design)";
        }
        EXPECT_NE(view->getRenderer(), nullptr);
    }
    Director::destroyInstance();
}

// The counterpart of the refused read above: with `keepFramePixels` set, the pixels come back at
// the frame's 720 x 1280, whatever size the window has.
TEST(WindowedCapture, AWindowThatKeepsTheFramesPixelsReadsThemBack) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    Director::destroyInstance();
    ViewSettings settings;
    settings.frameSize = Size(720.0f, 1280.0f);
    settings.headless = false;
    settings.keepFramePixels = true;
    View* view = View::createWithSettings("window", settings);
    ASSERT_NE(view, nullptr);
    Director* director = Director::getInstance();
    director->setView(view);
    view->setDesignResolutionSize(375.0f, 667.0f, ResolutionPolicy::FixedWidth);
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(10, 180, 90, 255)));
    director->runWithScene(scene);
    director->stepFrame();
    std::vector<unsigned char> rgba;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(view->readFramePixels(rgba, width, height));
    EXPECT_EQ(width, 720);
    EXPECT_EQ(height, 1280);
    // Four bytes a pixel, row by row: (640 x 720 + 360) x 4 = byte 1844640, the red of the middle
    // pixel.
    const unsigned char* middle = &rgba[(640u * 720u + 360u) * 4];
    EXPECT_EQ(Color4B(middle[0], middle[1], middle[2], middle[3]), Color4B(10, 180, 90, 255));
    Director::destroyInstance();
}

TEST(OpenUrl, OnlyWebAndMailAddressesAndHeadlessOnlyLogs) {
    testsupport::LogCapture log;
    // The flag belongs to Device as a whole and not to this test. While it is set, an accepted
    // address gives true and a log line but is not opened.
    Device::setHeadless(true);
    EXPECT_TRUE(Device::openURL("https://brimble.example.org/"));
    EXPECT_EQ(log.countContaining({"https://brimble.example.org/", "not opened"}), 1u);
    // One of each kind to refuse: nothing at all, two other schemes, a web address with a line
    // break in it, and text shaped like a command-line option.
    for (const char* refused :
         {"", "file:///etc/passwd", "javascript:alert(1)", "https://a\nb", "--help"}) {
        EXPECT_FALSE(Device::openURL(refused)) << refused;
    }
    // Reached even after a failed check, as EXPECT does not leave the test, so later tests do not
    // inherit the headless state.
    Device::setHeadless(false);
}

}  // namespace
