/*
 * Checks the built icon picture and the code that puts it on a window. The first test decodes the
 * PNG and samples alpha at chosen pixels, with no window or video start-up. The others share a
 * fixture that starts SDL video but leaves opening the window to the test, so that apply() can
 * also be tried before one exists.
 */
#include "WindowIcon.h"

#include "support/LogCapture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string builtIcon() {
    return std::string(std::getenv("BRIMBLE_BUILD_DIR")) + "/assets/icons/brimble.png";
}

// Copies four bytes whatever the format, so the surface must have 32-bit pixels and x, y must lie
// inside it. Rows are stepped by pitch, in bytes, since a row may be padded.
Uint8 alphaAt(SDL_Surface* surface, int x, int y) {
    const Uint8* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
    Uint32 pixel = 0;
    std::memcpy(&pixel, row + x * surface->format->BytesPerPixel, sizeof pixel);
    Uint8 r, g, b, a;
    SDL_GetRGBA(pixel, surface->format, &r, &g, &b, &a);
    return a;
}

TEST(WindowIcon, IsTheEggStandingOnATransparentSquare) {
    SDL_Surface* loaded = IMG_Load(builtIcon().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* icon = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->w, 128);
    EXPECT_EQ(icon->h, 128);
    for (auto [x, y] : {std::pair{0, 0}, {127, 0}, {0, 127}, {127, 127}}) {
        EXPECT_EQ(alphaAt(icon, x, y), 0) << x << "," << y;
    }
    EXPECT_EQ(alphaAt(icon, 64, 64), 255);
    // Taller than wide: the egg reaches near the top and bottom but not the sides.
    EXPECT_GT(alphaAt(icon, 64, 8), 0);
    EXPECT_EQ(alphaAt(icon, 8, 64), 0);
    SDL_FreeSurface(icon);
}

class ShownWindow : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError(); }
    // Also runs when SetUp fails or no window was opened, hence the null check; the window goes
    // before SDL_Quit.
    void TearDown() override {
        if (window != nullptr) {
            SDL_DestroyWindow(window);
        }
        SDL_Quit();
    }
    void open() {
        window = SDL_CreateWindow("Brimble", 0, 0, 90, 160, 0);
        ASSERT_NE(window, nullptr) << SDL_GetError();
    }
    SDL_Window* window = nullptr;
};

TEST_F(ShownWindow, GetsTheIconOnceItIsShown) {
    WindowIcon icon(builtIcon());
    EXPECT_FALSE(icon.apply()) << "no window yet";
    open();
    EXPECT_TRUE(icon.apply());
    EXPECT_TRUE(icon.isApplied());
    // False here means nothing was done this time, while isApplied() keeps telling that the icon
    // is set.
    EXPECT_FALSE(icon.apply()) << "set once, not on every frame";
}

TEST_F(ShownWindow, PictureThatCannotBeLoadedIsLoggedAndTheGameGoesOn) {
    testsupport::LogCapture log;
    WindowIcon icon("/nonexistent/brimble.png");
    open();
    EXPECT_FALSE(icon.apply());
    EXPECT_FALSE(icon.isApplied());
    EXPECT_EQ(log.countContaining({"no window icon", "/nonexistent/brimble.png"}), 1u);
    EXPECT_FALSE(icon.apply());
    EXPECT_EQ(log.countContaining({"no window icon"}), 1u) << "said once";
}

}  // namespace
