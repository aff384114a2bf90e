/*
 * Checks the built icon picture pixel by pixel, then when a view takes up its icon file. The
 * picture test decodes the PNG with SDL_image and samples single points. The window tests share a
 * fixture that opens a view with headless off and hands it to the director; they then step frames
 * by hand and look at the view's icon state, or the captured log, between steps.
 */
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "support/LogCapture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// BRIMBLE_BUILD_DIR must be set, as a string cannot be made from a null pointer.
std::string builtIcon() {
    return std::string(std::getenv("BRIMBLE_BUILD_DIR")) + "/assets/icons/brimble.png";
}

// Copies four bytes per pixel, so the surface must be in a 32-bit format and the point inside it.
// Rows are stepped by pitch, which may exceed width times four: (64, 8) lies at 8 * pitch + 256.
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
    // Whatever format the PNG decodes to, this gives the four-byte pixels alphaAt reads.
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

// The desktop's window, as the host opens it: the egg goes on it once the first frame is
// out, which it would only delay.
class IconedWindow : public ::testing::Test {
protected:
    // Drops the director after each test, so the next one starts without this view.
    void TearDown() override { engine::Director::destroyInstance(); }
    engine::View* open(const std::string& iconFile) {
        engine::ViewSettings settings;
        settings.frameSize = engine::Size(90.0f, 160.0f);
        settings.headless = false;
        settings.iconFile = iconFile;
        engine::View* view = engine::View::createWithSettings("icon", settings);
        if (view != nullptr) {
            engine::Director::getInstance()->setView(view);
        }
        return view;
    }
    static void showFrame(engine::View* view) {
        view->beginFrame();
        view->endFrame();
    }
};

TEST_F(IconedWindow, GetsTheIconOnceTheFirstFrameIsShown) {
    engine::View* view = open(builtIcon());
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->hasWindowIcon()) << "not before the first frame";
    showFrame(view);
    EXPECT_TRUE(view->hasWindowIcon());
    showFrame(view);
    EXPECT_TRUE(view->hasWindowIcon());
}

TEST_F(IconedWindow, PictureThatCannotBeLoadedIsLoggedAndTheGameGoesOn) {
    // Capturing starts before the view opens, so lines logged while opening count too.
    testsupport::LogCapture log;
    engine::View* view = open("/nonexistent/brimble.png");
    ASSERT_NE(view, nullptr);
    showFrame(view);
    EXPECT_FALSE(view->hasWindowIcon());
    EXPECT_EQ(log.countContaining({"no window icon", "/nonexistent/brimble.png"}), 1u);
    // A second frame would show a load retried, and logged, every frame.
    showFrame(view);
    EXPECT_EQ(log.countContaining({"no window icon"}), 1u) << "said once";
}

}  // namespace
