// A picture drawn smaller or larger than its pixels: the renderer resamples it once and
// then copies the result. These tests hold that copy to what a plain scaled draw shows, and
// to the picture's current size, pixels and filter.

#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture2D.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

using namespace engine;

namespace {

const Color4B kBackground(30, 30, 30, 255);
// Chosen scales give whole sizes from this: 80 pixels at 0.5, 40 at 0.25 and 192 at 1.2.
constexpr int kPicture = 160;

/// Opaque pixels given by `colorAt(x, y)`, kPicture × kPicture.
Texture2D* makeTexture(const std::function<Color4B(int, int)>& colorAt) {
    std::vector<unsigned char> rgba(kPicture * kPicture * 4);
    for (int y = 0; y < kPicture; ++y) {
        for (int x = 0; x < kPicture; ++x) {
            const Color4B c = colorAt(x, y);
            unsigned char* p = &rgba[(y * kPicture + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    // The new texture starts with one reference. It is dropped at once on failure and left to the
    // autorelease pool on success, so callers must not release the result.
    auto* texture = new Texture2D();
    if (!texture->initWithData(rgba.data(), kPicture, kPicture)) {
        texture->release();
        return nullptr;
    }
    texture->autorelease();
    return texture;
}

/// Red grows to the right, green downwards: any shift, stretch or mirror shows.
Color4B gradient(int x, int y) {
    // Column 0 gives 0, column 80 gives 128 and column 159 gives 255. Blue stays at 80, so no
    // pixel of the gradient can equal the background, whose blue is 30.
    return {static_cast<uint8_t>(x * 255 / (kPicture - 1)),
            static_cast<uint8_t>(y * 255 / (kPicture - 1)), 80, 255};
}

/// Black and white cells of 2 × 2 pixels.
Color4B checker(int x, int y) {
    // Pixels (0, 0) and (1, 1) are black and (2, 0) is white. Smoothing across a cell border would
    // give a grey that is neither.
    return ((x / 2) + (y / 2)) % 2 == 0 ? Color4B(0, 0, 0, 255) : Color4B(255, 255, 255, 255);
}

// One frame read back from the view, four bytes per pixel, rows from the top with no padding
// between them.
struct Frame {
    std::vector<unsigned char> rgba;
    int width = 0;
    int height = 0;

    Color4B at(int x, int y) const {
        const unsigned char* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

class ScaledDraw : public ::testing::Test {
protected:
    // The engine is built in the initialiser list, before the constructor body runs, from a static
    // function that needs no fixture state.
    ScaledDraw() : engine(options()) {}

    static testsupport::HeadlessEngine::Options options() {
        testsupport::HeadlessEngine::Options o;
        o.frame = Size(200.0f, 200.0f);
        o.design = Size(200.0f, 200.0f);
        return o;
    }

    /// Shows `texture` at `scale` and draws one frame: its first, scaled while drawing.
    Sprite* show(Texture2D* texture, float scale, const Vec2& position, bool flipped = false) {
        // Each call runs a new scene, so a test that loops over cases starts each one with a first
        // frame of its own.
        Scene* scene = Scene::create();
        scene->addChild(LayerColor::create(kBackground), -1);
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setScale(scale);
        sprite->setPosition(position);
        sprite->setFlippedX(flipped);
        scene->addChild(sprite);
        engine.run(scene);
        return sprite;
    }

    Frame frame() const {
        Frame f;
        EXPECT_TRUE(engine.view()->readFramePixels(f.rgba, f.width, f.height));
        return f;
    }

    /// The largest difference of any channel between two frames.
    static int largestDifference(const Frame& a, const Frame& b) {
        if (a.rgba.size() != b.rgba.size()) {
            // No two channels can differ by more than 255, so frames of different size fail
            // whatever limit the caller sets.
            return 256;
        }
        int largest = 0;
        for (size_t i = 0; i < a.rgba.size(); ++i) {
            largest = std::max(largest, std::abs(a.rgba[i] - b.rgba[i]));
        }
        return largest;
    }

    // The match is exact, so a pixel that the picture tints even slightly does not count as
    // background.
    static bool isBackground(const Color4B& c) {
        return c.r == kBackground.r && c.g == kBackground.g && c.b == kBackground.b;
    }

    testsupport::HeadlessEngine engine;
};

// The first frame is the reference, scaled while drawing, and the frame two steps later shows the
// settled copy. The cases vary what could shift such a copy: fractional positions, a size that is
// not whole, mirroring and clipping by the frame's edge.
TEST_F(ScaledDraw, SteadyDownscaledPictureLooksAsOnItsFirstScaledDraw) {
    struct Case {
        const char* name;
        float scale;
        Vec2 position;
        bool flipped;
    };
    const Case cases[] = {
        {"half size, whole points", 0.5f, Vec2(100.0f, 100.0f), false},
        {"half size, between pixels", 0.5f, Vec2(100.6f, 99.3f), false},
        {"odd size", 0.37f, Vec2(91.0f, 104.0f), false},
        {"mirrored", 0.5f, Vec2(100.0f, 100.0f), true},
        {"partly off the screen", 0.5f, Vec2(20.6f, 180.3f), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Texture2D* texture = makeTexture(gradient);
        ASSERT_NE(texture, nullptr);
        show(texture, c.scale, c.position, c.flipped);
        const Frame first = frame();
        engine.step(2);
        const Frame steady = frame();
        EXPECT_LE(largestDifference(first, steady), 2);

        // The picture is really there, the right way round.
        const int half = static_cast<int>(kPicture * c.scale / 2.0f) - 3;
        // At half size, half is 40 - 3 = 37, so a centre of 100 gives samples at 63 and 137, just
        // inside the picture's edges.
        const int cx = static_cast<int>(c.position.x);
        const int cy = 200 - static_cast<int>(c.position.y);
        // The case partly off the screen has its centre at column 20, and 20 - 37 would be -17, so
        // the sample moves to the frame's first column.
        const Color4B left = steady.at(std::max(cx - half, 0), cy);
        const Color4B right = steady.at(cx + half, cy);
        EXPECT_FALSE(isBackground(left));
        EXPECT_FALSE(isBackground(right));
        // Red grows to the right, so the left sample is darker unless the picture is mirrored,
        // when the order must turn round.
        EXPECT_EQ(left.r < right.r, !c.flipped) << int(left.r) << " vs " << int(right.r);
        EXPECT_LT(steady.at(cx, std::max(cy - half, 0)).g, steady.at(cx, cy + half).g)
            << "green grows downwards";
    }
}

TEST_F(ScaledDraw, SteadyUpscaledPictureLooksAsOnItsFirstScaledDraw) {
    // A fifth larger, as a sky is drawn on a screen a little larger than its profile's.
    for (const Vec2& position : {Vec2(100.0f, 100.0f), Vec2(97.3f, 101.6f)}) {
        SCOPED_TRACE(position.x);
        Texture2D* texture = makeTexture(gradient);
        ASSERT_NE(texture, nullptr);
        show(texture, 1.2f, position);
        const Frame first = frame();
        engine.step(2);
        const Frame steady = frame();
        EXPECT_LE(largestDifference(first, steady), 2);
        // At 192 pixels wide the picture spans about 4 to 196 for the first position and 1 to 193
        // for the second, so columns 10 and 190 are inside it both times.
        const Color4B left = steady.at(10, 100);
        const Color4B right = steady.at(190, 100);
        EXPECT_FALSE(isBackground(left)) << "192 pixels wide: it covers the frame";
        EXPECT_LT(left.r, right.r);
    }
}

TEST_F(ScaledDraw, PixelatedPictureStaysExactCellForCell) {
    Texture2D* texture = makeTexture(checker);
    ASSERT_NE(texture, nullptr);
    // Turns smoothing off, so the settled copy has to be made with the texture's own filter to
    // keep pure black and white.
    texture->setAliasTexParameters();
    show(texture, 0.5f, Vec2(100.0f, 100.0f));
    engine.step(3);
    const Frame steady = frame();
    // 2 × 2 cells at half size: one pixel each, alternating, over the whole 80 × 80 square.
    int wrong = 0;
    for (int y = 60; y < 140; ++y) {
        for (int x = 60; x < 140; ++x) {
            const Color4B c = steady.at(x, y);
            // Frame pixel (61, 60) comes from picture columns 2 and 3 and rows 0 and 1, a white
            // cell, and here gives 1 % 2 == 1.
            const bool white = ((x - 60) + (y - 60)) % 2 == 1;
            wrong +=
                (white ? c.r == 255 && c.g == 255 && c.b == 255 : c.r == 0 && c.g == 0 && c.b == 0)
                    ? 0
                    : 1;
        }
    }
    EXPECT_EQ(wrong, 0);
    // The square covers columns 60 to 139, so its neighbours on both sides must be untouched.
    EXPECT_TRUE(isBackground(steady.at(59, 100)));
    EXPECT_TRUE(isBackground(steady.at(140, 100)));
}

TEST_F(ScaledDraw, NewScaleIsDrawnAtItsOwnSizeAtOnceAndWhenSteady) {
    Texture2D* texture = makeTexture(gradient);
    ASSERT_NE(texture, nullptr);
    Sprite* sprite = show(texture, 0.5f, Vec2(100.0f, 100.0f));
    engine.step(3);
    ASSERT_FALSE(isBackground(frame().at(100 - 30, 100)));  // 80 pixels wide: 60 to 140

    sprite->setScale(0.25f);  // 40 pixels wide: 80 to 120
    // The first pass looks at the frame right after the change, where the old copy must not appear
    // at its old size. The second looks again once a new copy has had time to settle.
    for (int frames : {1, 3}) {
        engine.step(frames);
        const Frame f = frame();
        // Column 70 lies inside the old span of 60 to 139 but outside the new one of 80 to 119, so
        // it shows any leftover of the larger size.
        EXPECT_TRUE(isBackground(f.at(100 - 30, 100))) << "after " << frames;
        EXPECT_TRUE(isBackground(f.at(100 + 30, 100))) << "after " << frames;
        EXPECT_FALSE(isBackground(f.at(100 - 18, 100))) << "after " << frames;
        EXPECT_FALSE(isBackground(f.at(100 + 18, 100))) << "after " << frames;
    }

    // Going back to an earlier scale must not leave the small copy in use either.
    sprite->setScale(0.5f);
    engine.step(3);
    EXPECT_FALSE(isBackground(frame().at(100 - 30, 100)));
    EXPECT_FALSE(isBackground(frame().at(100 + 30, 100)));
}

TEST_F(ScaledDraw, NewPixelsReplaceTheSteadyCopy) {
    Texture2D* texture = makeTexture(gradient);
    ASSERT_NE(texture, nullptr);
    show(texture, 0.5f, Vec2(100.0f, 100.0f));
    engine.step(3);
    // The gradient's blue is 80 throughout, so a later reading of 255 can only come from the new
    // pixels.
    ASSERT_LT(frame().at(100, 100).b, 100);

    std::vector<unsigned char> blue(kPicture * kPicture * 4, 0);
    for (size_t i = 0; i < blue.size(); i += 4) {
        blue[i + 2] = 255;
        blue[i + 3] = 255;
    }
    // The same texture object gets new pixels at the same size while the sprite stays as it was,
    // so size and scale give no hint that the copy is out of date.
    ASSERT_TRUE(texture->initWithData(blue.data(), kPicture, kPicture));
    // A single frame is enough: the old copy may not be shown even once.
    engine.step();
    const Color4B c = frame().at(100, 100);
    EXPECT_EQ(c.b, 255);
    EXPECT_EQ(c.r, 0);
}

TEST_F(ScaledDraw, FadedPictureKeepsItsOpacityOnceSteady) {
    Texture2D* texture = makeTexture([](int, int) { return Color4B(255, 255, 255, 255); });
    ASSERT_NE(texture, nullptr);
    Sprite* sprite = show(texture, 0.5f, Vec2(100.0f, 100.0f));
    sprite->setOpacity(128);
    engine.step(3);
    const Color4B c = frame().at(100, 100);
    // Half white over the dark background.
    EXPECT_NEAR(c.r, (255 + kBackground.r) / 2, 3);
}

}  // namespace
