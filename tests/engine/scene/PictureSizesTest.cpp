// Pictures held at fewer pixels than they measure: a folder's picture-sizes.txt says what
// its files measure, the cache holds no more pixels than the screen can show, and sprites
// keep their sizes in points and draw where they did.

#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture2D.h"
#include "engine/scene/TextureCache.h"
#include "engine/sdl/TextureHandle.h"
#include "support/HeadlessEngine.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace engine;

namespace {

const Color4B kBackground(20, 20, 20, 255);
const Color4B kPaint(230, 120, 40, 255);
const Color4B kTop(200, 30, 30, 255);
const Color4B kLeft(30, 200, 30, 255);
const Color4B kRight(230, 230, 30, 255);
const Color4B kBottom(30, 30, 200, 255);

class PictureSizes : public ::testing::Test {
protected:
    /// A 200 × 200 frame with a 100-point design (2 pixels a point) and content scale 4:
    /// a picture of N pixels measures N / 4 points and shows at N / 2 pixels.
    testsupport::HeadlessEngine::Options options() const {
        testsupport::HeadlessEngine::Options o;
        o.frame = Size(200.0f, 200.0f);
        o.design = Size(100.0f, 100.0f);
        o.contentScaleFactor = 4.0f;
        o.resourceRoot = dir.path();
        o.searchPaths = {"profile"};
        return o;
    }

    void paint(const std::string& name, int wide, int high) const {
        std::filesystem::create_directories(dir.file("profile"));
        ASSERT_TRUE(testsupport::HeadlessEngine::writeSolidPng(dir.file("profile/" + name), wide,
                                                               high, kPaint));
    }

    // Three bands, 40 × 60 pixels: kTop above, kLeft beside kRight in the middle, kBottom
    // below, so a part held of the middle band shows which pixels it kept.
    void paintBands(const std::string& name) const {
        std::vector<unsigned char> rgba;
        for (int y = 0; y < 60; ++y) {
            for (int x = 0; x < 40; ++x) {
                const Color4B c = y < 20 ? kTop : y >= 40 ? kBottom : x < 20 ? kLeft : kRight;
                rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
            }
        }
        std::filesystem::create_directories(dir.file("profile"));
        Image image;
        ASSERT_TRUE(image.initWithRawData(rgba.data(), 40, 60));
        ASSERT_TRUE(image.saveToFile(dir.file("profile/" + name), false));
    }

    testsupport::TempDir dir;
};

// A sprite of `texture` about the middle of the frame, over the background. Of the bands,
// 10 × 15 points: pixels 90 to 109 across and 85 to 114 down; the middle band is rows 95
// to 104.
Scene* spriteScene(Texture2D* texture, bool flipX = false, bool flipY = false) {
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(kBackground), -1);
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setPosition(50.0f, 50.0f);
    sprite->setFlippedX(flipX);
    sprite->setFlippedY(flipY);
    scene->addChild(sprite);
    return scene;
}

TEST_F(PictureSizes, AListedPictureMeasuresItsListedSizeAndDrawsThere) {
    // Drawn for a 2-pixels-a-point screen: 40 × 20 pixels that measure 80 × 40.
    paint("box.png", 40, 20);
    dir.write("profile/picture-sizes.txt", "# NAME WIDTH HEIGHT\nbox.png 80 40\n");
    testsupport::HeadlessEngine engine(options());
    Texture2D* texture = TextureCache::getInstance()->addImage("box.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 80);
    EXPECT_EQ(texture->getPixelsHigh(), 40);
    EXPECT_FLOAT_EQ(texture->getContentSize().width, 20.0f);
    EXPECT_FLOAT_EQ(texture->getContentSize().height, 10.0f);
    EXPECT_EQ(texture->getHandle()->getHeldWide(), 40) << "what the screen shows: kept whole";

    engine.run(spriteScene(texture));
    // 20 × 10 points about the middle: pixels 80 to 119 across, 90 to 109 down.
    EXPECT_EQ(engine.pixelAtPixel(81, 91), kPaint);
    EXPECT_EQ(engine.pixelAtPixel(118, 108), kPaint);
    EXPECT_EQ(engine.pixelAtPixel(78, 100), kBackground);
    EXPECT_EQ(engine.pixelAtPixel(121, 100), kBackground);
    EXPECT_EQ(engine.pixelAtPixel(100, 88), kBackground);
    EXPECT_EQ(engine.pixelAtPixel(100, 111), kBackground);
}

TEST_F(PictureSizes, APictureWithMorePixelsThanTheScreenShowsIsShrunkAtLoad) {
    // At the content scale, 80 × 40 pixels; the screen shows it at 40 × 20.
    paint("big.png", 80, 40);
    testsupport::HeadlessEngine engine(options());
    Texture2D* texture = TextureCache::getInstance()->addImage("big.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 80) << "an unlisted picture measures its own pixels";
    EXPECT_FLOAT_EQ(texture->getContentSize().width, 20.0f);
    EXPECT_EQ(texture->getHandle()->getHeldWide(), 40);
    EXPECT_EQ(texture->getHandle()->getHeldHigh(), 20);
}

TEST_F(PictureSizes, APartIsHeldAloneMeasuresTheWholePictureAndDrawsOnlyWhereItLies) {
    paintBands("bands.png");
    testsupport::HeadlessEngine engine(options());
    TextureCache* cache = TextureCache::getInstance();
    Texture2D* part = cache->addImage("bands.png", PicturePart{1.0f, 0.25f});
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->getPixelsWide(), 40) << "it measures the whole picture";
    EXPECT_EQ(part->getPixelsHigh(), 60);
    EXPECT_FLOAT_EQ(part->getContentSize().height, 15.0f);
    // The middle 16 rows (15 rounded outwards), shrunk to the half the screen shows.
    EXPECT_EQ(part->getHandle()->getHeldWide(), 20);
    EXPECT_EQ(part->getHandle()->getHeldHigh(), 8);
    EXPECT_NE(cache->addImage("bands.png"), part) << "the whole picture is cached apart";
    EXPECT_EQ(cache->addImage("bands.png", PicturePart{1.0f, 0.25f}), part);

    const struct {
        bool flipX;
        bool flipY;
        Color4B left;
        Color4B right;
    } cases[] = {
        {false, false, kLeft, kRight},
        {true, false, kRight, kLeft},
        {false, true, kLeft, kRight},
        {true, true, kRight, kLeft},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.flipX ? "flipped across" : "") +
                     (c.flipY ? " flipped down" : ""));
        engine.run(spriteScene(part, c.flipX, c.flipY));
        EXPECT_EQ(engine.pixelAtPixel(92, 97), c.left);
        EXPECT_EQ(engine.pixelAtPixel(107, 102), c.right);
        EXPECT_EQ(engine.pixelAtPixel(100, 88), kBackground) << "the top band is not held";
        EXPECT_EQ(engine.pixelAtPixel(100, 111), kBackground) << "nor the bottom band";
        EXPECT_EQ(engine.pixelAtPixel(88, 100), kBackground);
        EXPECT_EQ(engine.pixelAtPixel(111, 100), kBackground);
    }
    // The whole picture draws its middle exactly where the part does.
    engine.run(spriteScene(cache->addImage("bands.png")));
    EXPECT_EQ(engine.pixelAtPixel(92, 97), kLeft);
    EXPECT_EQ(engine.pixelAtPixel(107, 102), kRight);
    EXPECT_EQ(engine.pixelAtPixel(100, 88), kTop);
    EXPECT_EQ(engine.pixelAtPixel(100, 111), kBottom);
}

TEST_F(PictureSizes, APictureIsMeasuredWithoutBeingDecoded) {
    paint("listed.png", 40, 20);
    paint("unlisted.png", 30, 10);
    dir.write("profile/picture-sizes.txt", "listed.png 80 40\n");
    testsupport::LogCapture log;
    testsupport::HeadlessEngine engine(options());
    TextureCache* cache = TextureCache::getInstance();
    const size_t before = cache->getTextureCount();
    EXPECT_EQ(cache->measureImage("listed.png"), Size(80.0f, 40.0f));
    EXPECT_EQ(cache->measureImage("unlisted.png"), Size(30.0f, 10.0f)) << "its header's size";
    EXPECT_EQ(cache->measureImage("missing.png"), Size::ZERO);
    EXPECT_EQ(cache->getTextureCount(), before);
    EXPECT_EQ(log.countContaining({"missing.png", "not found"}), 1u);
}

TEST_F(PictureSizes, APictureMadeWhileThereIsAScreenLetsItsDecodedPixelsGoAtOnce) {
    paint("box.png", 40, 20);
    testsupport::HeadlessEngine engine(options());
    Texture2D* texture = TextureCache::getInstance()->addImage("box.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_FALSE(texture->getHandle()->holdsPixelsInMemory()) << "uploaded as it was made";
    engine.run(spriteScene(texture));
    EXPECT_EQ(engine.pixelAtPixel(100, 100), kPaint);
}

TEST_F(PictureSizes, APictureMadeInAStepNotDrawnIsUploadedAsItIsMadeToo) {
    // A late window frame runs two steps and draws only the last: a screen made in the
    // first must not keep its decoded pixels waiting for the frame that shows it.
    paint("box.png", 40, 20);
    testsupport::HeadlessEngine engine(options());
    engine.run(Scene::create());
    Texture2D* made = nullptr;
    engine.director()->getScheduler()->performFunctionInMainThread(
        [&made] { made = TextureCache::getInstance()->addImage("box.png"); });
    const unsigned int drawn = engine.director()->getDrawnFrames().count;
    engine.director()->stepFrame(false);
    EXPECT_EQ(engine.director()->getDrawnFrames().count, drawn) << "the step was not drawn";
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(made->getHandle()->holdsPixelsInMemory()) << "uploaded as it was made";
    EXPECT_TRUE(engine.director()->isDrawingEnabled()) << "the step left drawing as it was";
}

TEST_F(PictureSizes, TheScreenLeftLetsGoOfThePicturesOnlyItShowed) {
    paint("left.png", 40, 20);
    paint("kept.png", 40, 20);
    paint("next.png", 40, 20);
    testsupport::HeadlessEngine engine(options());
    TextureCache* cache = TextureCache::getInstance();
    FileUtils* files = FileUtils::getInstance();
    auto scene = [](std::initializer_list<const char*> pictures) {
        Scene* made = Scene::create();
        for (const char* picture : pictures) {
            made->addChild(Sprite::create(picture));
        }
        return made;
    };
    engine.run(scene({"left.png", "kept.png"}));
    Texture2D* held = cache->addImage("kept.png");
    held->retain();  // held elsewhere too: it stays
    auto* handedIn = new Texture2D();
    const unsigned char pixel[4] = {1, 2, 3, 255};
    ASSERT_TRUE(handedIn->initWithData(pixel, 1, 1));
    cache->addTexture(handedIn, "handed in");  // no file to decode again: it stays
    handedIn->release();
    engine.run(scene({"next.png"}));
    engine.step();
    EXPECT_EQ(cache->getTextureForKey(files->fullPathForFilename("left.png")), nullptr);
    EXPECT_EQ(cache->getTextureForKey(files->fullPathForFilename("kept.png")), held);
    EXPECT_NE(cache->getTextureForKey(files->fullPathForFilename("next.png")), nullptr);
    EXPECT_EQ(cache->getTextureForKey("handed in"), handedIn);
    held->release();
    // Asked for again, a picture let go is decoded again.
    Texture2D* again = cache->addImage("left.png");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getPixelsWide(), 40);
}

TEST_F(PictureSizes, BrokenLinesAreReportedAndTheirPicturesMeasureThemselves) {
    paint("good.png", 20, 10);
    paint("bad.png", 20, 10);
    dir.write("profile/picture-sizes.txt",
              "good.png 40 20\nbad.png forty 20\nbad.png 40\nbad.png 40 20 9\nbad.png -4 20\n");
    testsupport::LogCapture log;
    testsupport::HeadlessEngine engine(options());
    Texture2D* good = TextureCache::getInstance()->addImage("good.png");
    Texture2D* bad = TextureCache::getInstance()->addImage("bad.png");
    ASSERT_NE(good, nullptr);
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(good->getPixelsWide(), 40);
    EXPECT_EQ(bad->getPixelsWide(), 20);
    EXPECT_EQ(bad->getPixelsHigh(), 10);
    for (const char* line : {":2 ", ":3 ", ":4 ", ":5 "}) {
        EXPECT_EQ(log.countContaining({"picture-sizes.txt" + std::string(line), "ignored"}), 1u)
            << line;
    }
}

// A file that is not the list at all (here a thousand lines of something else) is named a
// few times, then counted, instead of burying the log under a line for each of its lines.
TEST_F(PictureSizes, AListOfNothingButBrokenLinesCostsAFewLinesAndACount) {
    paint("good.png", 20, 10);
    std::string list = "good.png 40 20\n";
    for (int i = 0; i < 1000; ++i) {
        list += "\x01\x02 not a size line " + std::to_string(i) + "\n";
    }
    dir.write("profile/picture-sizes.txt", list);
    testsupport::LogCapture log;
    testsupport::HeadlessEngine engine(options());
    Texture2D* good = TextureCache::getInstance()->addImage("good.png");
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->getPixelsWide(), 40);
    for (const char* line : {":2 ", ":6 "}) {
        EXPECT_EQ(log.countContaining({"picture-sizes.txt" + std::string(line), "ignored"}), 1u)
            << line;
    }
    EXPECT_EQ(log.countContaining({"picture-sizes.txt", "ignored"}), 6u) << "five, and the count";
    EXPECT_EQ(log.countContaining({"995 more like it: ", "picture-sizes.txt", "ignored"}), 1u);
}

TEST_F(PictureSizes, WithoutAViewEveryPixelIsKept) {
    paint("big.png", 80, 40);
    Director::destroyInstance();
    FileUtils* files = FileUtils::getInstance();
    files->setResourceRoot(dir.path());
    files->setSearchPaths({"profile"});
    Director::getInstance();  // no view: nothing says how large pictures are shown
    Texture2D* texture = TextureCache::getInstance()->addImage("big.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getHandle()->getHeldWide(), 80);
    EXPECT_EQ(texture->getHandle()->getHeldHigh(), 40);
    TextureCache::getInstance()->removeAllTextures();
    Director::destroyInstance();
    files->setResourceRoot("");
    files->setSearchPaths({});
}

}  // namespace
