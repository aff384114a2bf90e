// The backend's textures across renderers: a picture keeps its pixels in memory and comes
// back on a new window's renderer; a render target or an upload lives in its renderer and is
// gone with it, and freeing it afterwards touches nothing that renderer owned.

#include "engine/sdl/TextureHandle.h"

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/sdl/Renderer.h"
#include "engine/sdl/Window.h"
#include "engine/sdl/internal/TextureHandleImpl.h"
#include "engine/sdl/support/SmallFrame.h"
#include "support/LogCapture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace engine;

namespace {

using smallframe::kSide;
using smallframe::openHeadless;
using smallframe::solid;

// Draws the measured pixels `source` of `texture` over the whole frame of `window` (one
// point a pixel) and reads the centre's colour.
Color4B drawPartAndReadCentre(Window& window, TextureHandle* texture, const Rect& source) {
    // The frame is finished with endFrame before readFrame is called, so the pixels read back are
    // those of the drawing above. The source rectangle is passed on as given, in the pixels the
    // texture measures, and is stretched over the whole frame.
    window.beginFrame(1.0f, 1.0f, 0.0f, 0.0f);
    const Rect whole(0.0f, 0.0f, static_cast<float>(kSide), static_cast<float>(kSide));
    window.getRenderer().drawTexture(texture, source, whole, AffineTransform::IDENTITY,
                                     Color4B::WHITE);
    window.endFrame();
    std::vector<unsigned char> rgba;
    int width = 0;
    int height = 0;
    // A frame that cannot be read, or that has another size, gives transparent black. The colours
    // expected in these tests have an alpha of 255, so a failed read shows up as a mismatch and
    // cannot pass for an empty, cleared frame, which is opaque black.
    if (!window.readFrame(rgba, width, height) || width != kSide || height != kSide) {
        return Color4B::TRANSPARENT_BLACK;
    }
    // Four bytes a pixel, row by row. With a side of 8 the centre is row 4, column 4: (4 * 8 + 4)
    // * 4 = byte 144, where its red begins.
    const unsigned char* p = &rgba[((kSide / 2) * kSide + kSide / 2) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// The whole of `texture` drawn over the frame: the centre's colour.
Color4B drawAndReadCentre(Window& window, TextureHandle* texture) {
    // The source is a square of kSide measured pixels, so this covers the whole only of a texture
    // that measures kSide each way. One that measures 20 would be drawn in part.
    return drawPartAndReadCentre(
        window, texture, Rect(0.0f, 0.0f, static_cast<float>(kSide), static_cast<float>(kSide)));
}

// One handle is drawn through two windows in turn. It is made before either exists, which shows
// that a picture needs no renderer to be created.
TEST(TextureHandle, PictureIsDrawnAgainOnTheRendererOfANewWindow) {
    const Color4B red(220, 20, 30, 255);
    const std::vector<unsigned char> pixels = solid(red);
    std::unique_ptr<TextureHandle> picture = TextureHandle::fromRgba(pixels.data(), kSide, kSide);
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->isRendererTexture());

    std::unique_ptr<Window> first = openHeadless();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(drawAndReadCentre(*first, picture.get()), red);
    // The first window has to be gone before the second opens, or the second drawing would not
    // show that the picture outlives its renderer.
    first.reset();

    std::unique_ptr<Window> second = openHeadless();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(picture->isAvailableTo(second->getRenderer()));
    EXPECT_EQ(drawAndReadCentre(*second, picture.get()), red);
}

// Follows where the pixels are over the picture's life: in memory until first drawn, then only
// with the renderer, then asked of the source again when a new renderer needs them. The counter
// tells a fresh decoding from pixels that were kept.
TEST(TextureHandle, ADecodedPictureIsHeldByItsRendererAloneAndHadAgainForANewOne) {
    const Color4B red(200, 10, 20, 255);
    // Stands for the picture's file: decoded again on request, until it is gone.
    int decodes = 0;
    bool gone = false;
    // The source refers to the counter and the flag by reference. Both are declared before the
    // picture, so they outlive it and any call it makes.
    PixelSource file = [&](std::vector<unsigned char>& rgba, int& wide, int& high) {
        if (gone) {
            return false;
        }
        ++decodes;
        rgba = solid(red);
        wide = high = kSide;
        return true;
    };
    std::unique_ptr<TextureHandle> picture =
        TextureHandle::fromDecoded(solid(red), kSide, kSide, {}, file);
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->holdsPixelsInMemory()) << "not drawn yet";

    std::unique_ptr<Window> first = openHeadless();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(drawAndReadCentre(*first, picture.get()), red);
    EXPECT_FALSE(picture->holdsPixelsInMemory()) << "the renderer holds them; not twice";
    // The first drawing uses the pixels handed over at creation, so the source has not been called
    // yet.
    EXPECT_EQ(decodes, 0);
    first.reset();

    std::unique_ptr<Window> second = openHeadless();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(drawAndReadCentre(*second, picture.get()), red);
    EXPECT_EQ(decodes, 1) << "decoded again for the new renderer";
    second.reset();

    // Gone before a third renderer asks: said once, nothing drawn, no crash.
    gone = true;
    std::unique_ptr<Window> third = openHeadless();
    ASSERT_NE(third, nullptr);
    // Capturing starts once the window is open, so the count below covers what the two drawings
    // say and not what opening a window may log.
    testsupport::LogCapture log;
    // Opaque black is the cleared frame. It also proves that the frame was read, since a failed
    // read would give transparent black.
    EXPECT_EQ(drawAndReadCentre(*third, picture.get()), Color4B(0, 0, 0, 255));
    EXPECT_EQ(drawAndReadCentre(*third, picture.get()), Color4B(0, 0, 0, 255));
    // Two drawings fail but one message is logged: a picture that cannot be had again must not
    // fill the log frame after frame.
    EXPECT_EQ(log.countContaining({"cannot read", "again"}), 1u);
    EXPECT_EQ(picture->getPixelsWide(), kSide) << "it still measures what it did";
}

TEST(TextureHandle, DecodedPixelsAreTakenInTheDrawingFormatAndCheckedForSize) {
    // Red and blue differ on purpose. If they were swapped only once on the way to the screen, the
    // centre would read 90, 60, 30.
    std::vector<unsigned char> pixels = solid(Color4B(30, 60, 90, 255));
    std::unique_ptr<TextureHandle> picture =
        TextureHandle::fromDecoded(std::move(pixels), kSide, kSide);
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->isOpaque());
    std::unique_ptr<Window> window = openHeadless();
    ASSERT_NE(window, nullptr);
    // Red and blue are swapped where they lie; drawn, they come back as they were.
    EXPECT_EQ(drawAndReadCentre(*window, picture.get()), Color4B(30, 60, 90, 255));
    // Fewer bytes than the size says, or no size, hold nothing.
    EXPECT_EQ(TextureHandle::fromDecoded(std::vector<unsigned char>(10), kSide, kSide), nullptr);
    // The buffer here has its full 256 bytes, so it is the width of 0 alone that is refused. The
    // case above has a good size and only 10 bytes.
    EXPECT_EQ(TextureHandle::fromDecoded(solid(Color4B::WHITE), 0, kSide), nullptr);
}

// The counterpart of the picture tests: these two textures are made from a renderer and have
// nothing to come back from. Both handles are kept past their window on purpose, to be asked
// about, drawn and freed while another renderer is alive.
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
    // Availability cannot rest on comparing renderer addresses, because a new renderer at the old
    // address would then seem to own these textures.
    EXPECT_FALSE(target->isAvailableTo(second->getRenderer()));
    EXPECT_FALSE(upload->isAvailableTo(second->getRenderer()));
    EXPECT_EQ(drawAndReadCentre(*second, upload.get()), Color4B(0, 0, 0, 255))
        << "nothing drawn but the cleared frame";
    // Freed by hand while the second window is still open. Left to the end of the scope, the
    // window would be destroyed first, and freeing beside a live renderer would go untested.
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
    // The target takes a plain pointer, so the handle keeps ownership and has to live until
    // popTarget.
    into.texture = target.get();
    into.pixelsWide = kSide;
    into.pixelsHigh = kSide;
    // Clearing between push and pop reaches the texture and not the window. The pop has to come
    // before the frame is drawn, so that drawing goes to the window again.
    renderer.pushTarget(into);
    renderer.clear(Color4B(40, 50, 240, 255));
    renderer.popTarget();
    EXPECT_EQ(drawAndReadCentre(*window, target.get()), Color4B(40, 50, 240, 255));
}

// A picture kSide pixels wide: red on its left half, blue on its right half.
std::vector<unsigned char> halves() {
    std::vector<unsigned char> rgba;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            // With a side of 8, columns 0 to 3 are red (240, 0, 10) and columns 4 to 7 are blue
            // (10, 0, 240). Neither half has a red equal to its blue, so swapped channels would
            // show as the other half's colour.
            const bool left = x < kSide / 2;
            rgba.insert(rgba.end(), {static_cast<unsigned char>(left ? 240 : 10), 0,
                                     static_cast<unsigned char>(left ? 10 : 240), 255});
        }
    }
    return rgba;
}

TEST(TextureHandle, AShrunkPictureMeasuresWhatItDidAndDrawsTheSamePart) {
    const std::vector<unsigned char> pixels = halves();
    std::unique_ptr<TextureHandle> picture = TextureHandle::fromRgba(pixels.data(), kSide, kSide);
    ASSERT_NE(picture, nullptr);
    PictureFit fit;
    // Half a held pixel for each measured one: the picture goes on measuring 8 a side and holds 4.
    fit.heldPerMeasured = 0.5f;
    picture->fit(fit);
    EXPECT_EQ(picture->getPixelsWide(), kSide);
    EXPECT_EQ(picture->getPixelsHigh(), kSide);
    EXPECT_EQ(picture->getHeldWide(), kSide / 2);
    EXPECT_EQ(picture->getHeldHigh(), kSide / 2);

    std::unique_ptr<Window> window = openHeadless();
    ASSERT_NE(window, nullptr);
    // Half of the measured width, 4 of 8. The right half starts at 4 in measured pixels but at 2
    // in held ones. Taken as held pixels, a source starting at 4 would lie wholly past the
    // picture's edge.
    const float half = kSide / 2.0f;
    // The source rectangle is in the pixels it measures, whatever it holds.
    const Color4B right = drawPartAndReadCentre(*window, picture.get(), Rect(half, 0, half, kSide));
    EXPECT_EQ(right, Color4B(10, 0, 240, 255));
    const Color4B left = drawPartAndReadCentre(*window, picture.get(), Rect(0, 0, half, kSide));
    EXPECT_EQ(left, Color4B(240, 0, 10, 255));
}

TEST(TextureHandle, AFileMeasuresWhatItsFitSaysAndNeverGrows) {
    const std::vector<unsigned char> pixels = halves();
    std::unique_ptr<TextureHandle> picture = TextureHandle::fromRgba(pixels.data(), kSide, kSide);
    ASSERT_NE(picture, nullptr);
    // Drawn for a smaller screen than the scale it measures in: 8 pixels that measure 20.
    PictureFit fit;
    fit.measuresWide = 20;
    fit.measuresHigh = 20;
    fit.heldPerMeasured = 0.75f;  // 15 would be worth holding, but it has 8
    picture->fit(fit);
    EXPECT_EQ(picture->getPixelsWide(), 20);
    EXPECT_EQ(picture->getPixelsHigh(), 20);
    // 20 * 0.75 asks for 15, but the picture has 8 and keeps them: fitting shrinks and does not
    // enlarge.
    EXPECT_EQ(picture->getHeldWide(), kSide);
    EXPECT_EQ(picture->getHeldHigh(), kSide);
    fit.heldPerMeasured = 0.2f;  // 4 of the 20
    // Fitted a second time with the same measures: 20 * 0.2 = 4 are held, fewer than the 8 there
    // were, so this time it shrinks.
    picture->fit(fit);
    EXPECT_EQ(picture->getHeldWide(), 4);
    EXPECT_EQ(picture->getPixelsWide(), 20);
}

TEST(TextureHandle, PicturesAreHeldInTheByteOrderTheRendererTakes) {
    struct Case {
        const char* name;
        std::vector<Uint32> formats;
        Uint32 held;
    };
    // The first two cases offer the same formats and expect different orders, so the renderer's
    // name counts as well as its list. The last has neither name nor formats and must still give
    // an order.
    const Case cases[] = {
        {"software", {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888}, SDL_PIXELFORMAT_BGRA32},
        {"opengl", {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888}, SDL_PIXELFORMAT_RGBA32},
        {"opengles2", {SDL_PIXELFORMAT_ARGB8888}, SDL_PIXELFORMAT_BGRA32},
        {nullptr, {}, SDL_PIXELFORMAT_BGRA32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name != nullptr ? c.name : "a renderer with no name");
        // Zeroed first, so that the unused format slots and the other fields are not left to
        // chance.
        SDL_RendererInfo info{};
        info.name = c.name;
        info.num_texture_formats = static_cast<Uint32>(c.formats.size());
        std::copy(c.formats.begin(), c.formats.end(), info.texture_formats);
        EXPECT_EQ(TextureHandle::Impl::heldFormatFor(info), c.held);
    }
}

TEST(TextureHandle, PicturesHeldInEitherByteOrderAreDrawnInTheirOwnColours) {
    // Whatever fails below, the tests after this one find the order a window leaves.
    struct Restore {
        // The held order is shared by all pictures, so it has to be put back. A failed ASSERT
        // returns from the test at once, and a destructor still runs then where a last statement
        // would not.
        ~Restore() { TextureHandle::Impl::setHeldFormat(SDL_PIXELFORMAT_BGRA32); }
    } restore;
    std::unique_ptr<Window> window = openHeadless();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(TextureHandle::Impl::getHeldFormat(), SDL_PIXELFORMAT_BGRA32)
        << "the software renderer's own order";
    for (const Uint32 format : {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_BGRA32}) {
        SCOPED_TRACE(SDL_GetPixelFormatName(format));
        // Set after the window is open, because the order found above is the one that opening
        // leaves, and before the pictures below are made.
        TextureHandle::Impl::setHeldFormat(format);
        ASSERT_EQ(TextureHandle::Impl::getHeldFormat(), format);
        std::unique_ptr<TextureHandle> decoded =
            TextureHandle::fromDecoded(solid(Color4B(30, 60, 90, 255)), kSide, kSide);
        ASSERT_NE(decoded, nullptr);
        EXPECT_EQ(drawAndReadCentre(*window, decoded.get()), Color4B(30, 60, 90, 255));
        // Shrunk, a picture stays in its own order.
        const std::vector<unsigned char> pixels = halves();
        std::unique_ptr<TextureHandle> shrunk =
            TextureHandle::fromRgba(pixels.data(), kSide, kSide);
        ASSERT_NE(shrunk, nullptr);
        PictureFit fit;
        fit.heldPerMeasured = 0.5f;
        shrunk->fit(fit);
        // Checked before drawing: a picture that had not shrunk would give the right colour
        // without testing anything.
        ASSERT_EQ(shrunk->getHeldWide(), kSide / 2);
        const float half = kSide / 2.0f;
        EXPECT_EQ(drawPartAndReadCentre(*window, shrunk.get(), Rect(0, 0, half, kSide)),
                  Color4B(240, 0, 10, 255));
    }
    testsupport::LogCapture log;
    TextureHandle::Impl::setHeldFormat(SDL_PIXELFORMAT_RGB24);
    // The loop ends on BGRA32, so that is what an unchanged order reads here. Changing the order
    // of the loop's formats would break this line.
    EXPECT_EQ(TextureHandle::Impl::getHeldFormat(), SDL_PIXELFORMAT_BGRA32) << "refused";
    EXPECT_EQ(log.countContaining({"Texture2D:", "SDL_PIXELFORMAT_RGB24"}), 1u);
}

TEST(TextureHandle, OpaquePicturesAreToldFromSeeThroughOnes) {
    std::vector<unsigned char> pixels = solid(Color4B(30, 60, 90, 255));
    EXPECT_TRUE(TextureHandle::fromRgba(pixels.data(), kSide, kSide)->isOpaque());
    // With a side of 8 this is (64 - 1) * 4 + 3 = 255, the alpha of the very last pixel. A check
    // that stopped early would miss it.
    pixels[(kSide * kSide - 1) * 4 + 3] = 254;
    EXPECT_FALSE(TextureHandle::fromRgba(pixels.data(), kSide, kSide)->isOpaque())
        << "one pixel not quite opaque";
}

TEST(TextureHandle, MissingPixelsGiveNoTexture) {
    EXPECT_EQ(TextureHandle::fromRgba(nullptr, kSide, kSide), nullptr);
    const std::vector<unsigned char> pixels = solid(Color4B::WHITE);
    // The pixels are real here, so only the width of 0 can be the reason for the refusal.
    EXPECT_EQ(TextureHandle::fromRgba(pixels.data(), 0, kSide), nullptr);
}

}  // namespace
