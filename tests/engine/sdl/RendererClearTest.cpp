// A frame's clear waits for what is drawn next, and is left out when that is an opaque
// picture over the whole frame. Whatever is drawn, the frame must look as if it had been
// cleared first.

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/sdl/Renderer.h"
#include "engine/sdl/TextureHandle.h"
#include "engine/sdl/Window.h"
#include "engine/sdl/support/SmallFrame.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

using smallframe::kSide;
using smallframe::openHeadless;
using smallframe::solid;

const Color4B kClear(200, 30, 40, 255);

// Reads four bytes a pixel from rows packed kSide wide: (7, 4) starts at byte (4 * 8 + 7) * 4 =
// 156. A frame of another width would give wrong pixels, so the test asserts the width first.
Color4B pixelAt(const std::vector<unsigned char>& rgba, int x, int y) {
    const unsigned char* p = &rgba[(static_cast<size_t>(y) * kSide + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

TEST(RendererClear, IsLeftOutOnlyUnderAnOpaquePictureOverTheWholeFrame) {
    const Color4B blue(10, 20, 230, 255);
    const struct {
        const char* what;
        Color4B picture;     // alpha 0: nothing drawn
        float coveredWidth;  // of the frame's kSide pixels, from the left
        bool clipped;
        bool skipped;
        Color4B left;  // what the frame shows at its left edge and its right edge
        Color4B right;
    } cases[] = {
        {"an opaque picture over all", blue, kSide, false, true, blue, blue},
        {"nothing drawn", Color4B(0, 0, 0, 0), 0, false, false, kClear, kClear},
        {"an opaque picture over half", blue, kSide / 2.0f, false, false, blue, kClear},
        {"a see-through picture over all", Color4B(10, 20, 230, 128), kSide, false, false,
         Color4B(105, 25, 135, 255), Color4B(105, 25, 135, 255)},
        {"an opaque picture over all, clipped", blue, kSide, true, false, blue, kClear},
    };
    // Each case gets a window of its own, so no clear or clip carries over from the one before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<Window> window = openHeadless();
        ASSERT_NE(window, nullptr);
        Renderer& renderer = window->getRenderer();
        std::unique_ptr<TextureHandle> picture;
        if (c.picture.a != 0) {
            const std::vector<unsigned char> pixels = solid(c.picture);
            picture = TextureHandle::fromRgba(pixels.data(), kSide, kSide);
            ASSERT_NE(picture, nullptr);
        }
        window->beginFrame(1.0f, 1.0f, 0.0f, 0.0f);
        renderer.clear(kClear);
        // Reset after clear() and read before endFrame(): the skip is expected to be counted once
        // the covering picture is drawn, not when the clear is asked for.
        renderer.resetStats();
        // The clip lets only the left 4 of 8 pixels through, so the right edge must still show the
        // clear colour although the picture itself spans the frame.
        if (c.clipped) {
            renderer.pushClipRect(Rect(0.0f, 0.0f, kSide / 2.0f, kSide));
        }
        if (picture != nullptr) {
            const Rect whole(0.0f, 0.0f, kSide, kSide);
            renderer.drawTexture(picture.get(), whole, Rect(0.0f, 0.0f, c.coveredWidth, kSide),
                                 AffineTransform::IDENTITY, Color4B::WHITE);
        }
        if (c.clipped) {
            renderer.popClipRect();
        }
        EXPECT_EQ(renderer.getClearsSkipped(), c.skipped ? 1u : 0u);
        window->endFrame();
        std::vector<unsigned char> rgba;
        int width = 0;
        int height = 0;
        ASSERT_TRUE(window->readFrame(rgba, width, height));
        ASSERT_EQ(width, kSide);
        // Columns 0 and 7 lie on either side of the middle, so a half-covered frame shows a
        // different colour in each.
        const Color4B left = pixelAt(rgba, 0, kSide / 2);
        const Color4B right = pixelAt(rgba, kSide - 1, kSide / 2);
        for (const auto& [seen, expected] : {std::pair{left, c.left}, std::pair{right, c.right}}) {
            // Blending may round either way, hence the tolerance of 2. For the see-through picture
            // red is 10 * 128/255 + 200 * 127/255, about 104.6, against the expected 105; without
            // the clear beneath it the sum would not come out.
            EXPECT_NEAR(seen.r, expected.r, 2);
            EXPECT_NEAR(seen.g, expected.g, 2);
            EXPECT_NEAR(seen.b, expected.b, 2);
        }
    }
}

}  // namespace
