// The backend's textures across renderers: a picture keeps its pixels in memory and comes
// back on a new window's renderer; a render target or an upload lives in its renderer and is
// gone with it, and freeing it afterwards touches nothing that renderer owned.

#include "engine/sdl/TextureHandle.h"

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/sdl/Renderer.h"
#include "engine/sdl/Window.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace engine;

namespace {

constexpr int kSide = 8;

std::unique_ptr<Window> openHeadless() {
    WindowSettings settings;
    settings.frameWidth = kSide;
    settings.frameHeight = kSide;
    settings.headless = true;
    return Window::open(settings);
}

std::vector<unsigned char> solid(const Color4B& color) {
    std::vector<unsigned char> rgba;
    for (int i = 0; i < kSide * kSide; ++i) {
        rgba.insert(rgba.end(), {color.r, color.g, color.b, color.a});
    }
    return rgba;
}

// Draws `texture` over the whole frame of `window` (one point a pixel) and reads the centre.
Color4B drawAndReadCentre(Window& window, TextureHandle* texture) {
    window.beginFrame(1.0f, 1.0f, 0.0f, 0.0f);
    const Rect whole(0.0f, 0.0f, static_cast<float>(kSide), static_cast<float>(kSide));
    window.getRenderer().drawTexture(texture, whole, whole, AffineTransform::IDENTITY,
                                     Color4B::WHITE);
    window.endFrame();
    std::vector<unsigned char> rgba;
    int width = 0;
    int height = 0;
    if (!window.readFrame(rgba, width, height) || width != kSide || height != kSide) {
        return Color4B::TRANSPARENT_BLACK;
    }
    const unsigned char* p = &rgba[((kSide / 2) * kSide + kSide / 2) * 4];
    return {p[0], p[1], p[2], p[3]};
}

TEST(TextureHandle, PictureIsDrawnAgainOnTheRendererOfANewWindow) {
    const Color4B red(220, 20, 30, 255);
    const std::vector<unsigned char> pixels = solid(red);
    std::unique_ptr<TextureHandle> picture = TextureHandle::fromRgba(pixels.data(), kSide, kSide);
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->isRendererTexture());

    std::unique_ptr<Window> first = openHeadless();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(drawAndReadCentre(*first, picture.get()), red);
    first.reset();

    std::unique_ptr<Window> second = openHeadless();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(picture->isAvailableTo(second->getRenderer()));
    EXPECT_EQ(drawAndReadCentre(*second, picture.get()), red);
}

TEST(TextureHandle, RendererTexturesAreGoneWithTheirRenderer) {
    const std::vector<unsigned char> pixels = solid(Color4B(10, 200, 40, 255));
    std::unique_ptr<Window> first = openHeadless();
    ASSERT_NE(first, nullptr);
    std::unique_ptr<TextureHandle> target =
        TextureHandle::createRenderTarget(first->getRenderer(), kSide, kSide);
    std::unique_ptr<TextureHandle> upload =
        TextureHandle::uploadRgba(first->getRenderer(), pixels.data(), kSide, kSide);
    ASSERT_NE(target, nullptr);
    ASSERT_NE(upload, nullptr);
    EXPECT_TRUE(target->isRendererTexture());
    EXPECT_TRUE(target->isAvailableTo(first->getRenderer()));
    EXPECT_EQ(drawAndReadCentre(*first, upload.get()), Color4B(10, 200, 40, 255));
    first.reset();

    // A later window's renderer may even reuse the old one's address.
    std::unique_ptr<Window> second = openHeadless();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(target->isAvailableTo(second->getRenderer()));
    EXPECT_FALSE(upload->isAvailableTo(second->getRenderer()));
    EXPECT_EQ(drawAndReadCentre(*second, upload.get()), Color4B(0, 0, 0, 255))
        << "nothing drawn but the cleared frame";
    target.reset();
    upload.reset();
}

TEST(TextureHandle, DrawingIntoARenderTargetThenShowingIt) {
    std::unique_ptr<Window> window = openHeadless();
    ASSERT_NE(window, nullptr);
    Renderer& renderer = window->getRenderer();
    std::unique_ptr<TextureHandle> target =
        TextureHandle::createRenderTarget(renderer, kSide, kSide);
    ASSERT_NE(target, nullptr);
    Renderer::Target into;
    into.texture = target.get();
    into.pixelsWide = kSide;
    into.pixelsHigh = kSide;
    renderer.pushTarget(into);
    renderer.clear(Color4B(40, 50, 240, 255));
    renderer.popTarget();
    EXPECT_EQ(drawAndReadCentre(*window, target.get()), Color4B(40, 50, 240, 255));
}

TEST(TextureHandle, MissingPixelsGiveNoTexture) {
    EXPECT_EQ(TextureHandle::fromRgba(nullptr, kSide, kSide), nullptr);
    const std::vector<unsigned char> pixels = solid(Color4B::WHITE);
    EXPECT_EQ(TextureHandle::fromRgba(pixels.data(), 0, kSide), nullptr);
}

}  // namespace
