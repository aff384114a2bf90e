// What a window takes from its settings that the engine has none of its own for: the
// title, the frame's shape, the icon. On SDL's dummy video driver, whose one display is
// 1024 x 768.

#include "engine/sdl/Window.h"
#include "support/LogCapture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

// The common start for tests that need a real window. The driver hint is set on each call, before
// the caller opens anything, because SDL reads it when its video starts.
WindowSettings windowed(int frameWidth, int frameHeight) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    WindowSettings settings;
    settings.frameWidth = frameWidth;
    settings.frameHeight = frameHeight;
    settings.headless = false;
    return settings;
}

// Gives the window with the lowest id from 1 to 15, or null when there is none. It is the one
// under test only while no other window is open.
SDL_Window* theOnlyWindow() {
    for (Uint32 id = 1; id < 16; ++id) {
        if (SDL_Window* window = SDL_GetWindowFromID(id)) {
            return window;
        }
    }
    return nullptr;
}

TEST(WindowSettings, TheTitleIsTheOneGivenAndNoneByDefault) {
    WindowSettings settings = windowed(90, 160);
    // The default is checked before a title is given, since it could not be seen afterwards.
    EXPECT_EQ(settings.title, "");
    settings.title = "Nest Game";
    std::unique_ptr<Window> window = Window::open(settings);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(theOnlyWindow(), nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(theOnlyWindow()), "Nest Game");
}

TEST(WindowSettings, NoFrameGivenIsRefusedWithAReason) {
    testsupport::LogCapture log;
    WindowSettings settings;
    // The frame size is left as it comes, which the message reports as 0x0. Nothing else is asked
    // of the window, so the size is the reason for the refusal.
    settings.headless = true;
    EXPECT_EQ(Window::open(settings), nullptr);
    EXPECT_EQ(log.countContaining({"Window:", "frame size 0x0"}), 1u);
}

// The frame picked from the display keeps the shape of the frame given, whatever it is.
TEST(WindowSettings, AFrameFromTheDisplayKeepsTheShapeOfTheFrameGiven) {
    struct Case {
        int wide;
        int high;
        int pickedWide;
        int pickedHigh;
    };
    // The display's height of 768 sets the limit in these cases: 720x1280 gives 768 * 720 / 1280 =
    // 432 wide, and 300x400 gives 576. 90x160 has the first one's shape and ends at the same size,
    // so small frames are scaled up too.
    for (const Case& c : {Case{720, 1280, 432, 768}, Case{90, 160, 432, 768},
                          Case{300, 400, 576, 768}, Case{1000, 1000, 768, 768}}) {
        SCOPED_TRACE(std::to_string(c.wide) + "x" + std::to_string(c.high));
        WindowSettings settings = windowed(c.wide, c.high);
        settings.frameFromDisplay = true;
        std::unique_ptr<Window> window = Window::open(settings);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->getFrameWidth(), c.pickedWide);
        EXPECT_EQ(window->getFrameHeight(), c.pickedHigh);
    }
}

TEST(WindowIcon, IsAskedForOnceWhenTheFirstFrameIsShownAndNeverHeadless) {
    for (const bool headless : {false, true}) {
        SCOPED_TRACE(headless ? "headless" : "windowed");
        WindowSettings settings = windowed(90, 160);
        // Replaces the false that windowed() has set.
        settings.headless = headless;
        int asked = 0;
        settings.icon = [&asked](std::vector<unsigned char>& rgba, int& wide, int& high) {
            ++asked;
            wide = 4;
            high = 4;
            // 4 x 4 pixels of 4 bytes, 64 in all, which is just what the size given calls for.
            rgba.assign(4 * 4 * 4, 200);
            return true;
        };
        std::unique_ptr<Window> window = Window::open(settings);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(asked, 0) << "the first frame waits for no icon";
        EXPECT_FALSE(window->hasIcon());
        for (int frame = 0; frame < 3; ++frame) {
            window->beginFrame(1.0f, 1.0f, 0.0f, 0.0f);
            window->endFrame();
        }
        // Three frames are shown but the icon is asked for once, so the later frames do not pay
        // for it again.
        EXPECT_EQ(asked, headless ? 0 : 1);
        EXPECT_EQ(window->hasIcon(), !headless);
    }
}

TEST(WindowIcon, NoPictureLeavesTheWindowWithoutOneAndIsNotAskedForAgain) {
    WindowSettings settings = windowed(90, 160);
    int asked = 0;
    settings.icon = [&asked](std::vector<unsigned char>& rgba, int& wide, int& high) {
        ++asked;
        // 2 x 2 pixels need 16 bytes. The callback still returns true, so the window has to check
        // the size itself and not rely on the answer.
        rgba.assign(3, 0);  // fewer bytes than it says
        wide = 2;
        high = 2;
        return true;
    };
    std::unique_ptr<Window> window = Window::open(settings);
    ASSERT_NE(window, nullptr);
    for (int frame = 0; frame < 2; ++frame) {
        window->beginFrame(1.0f, 1.0f, 0.0f, 0.0f);
        window->endFrame();
    }
    // The second frame shows that a refused icon counts as asked for, just like one that was
    // accepted.
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(window->hasIcon());
}

}  // namespace
