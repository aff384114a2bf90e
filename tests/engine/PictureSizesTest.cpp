// Pictures held at fewer pixels than they measure: a folder's picture-sizes.txt says what
// its files measure, the cache holds no more pixels than the screen can show, and sprites
// keep their sizes in points and draw where they did.

#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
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

using namespace engine;

namespace {

const Color4B kBackground(20, 20, 20, 255);
const Color4B kPaint(230, 120, 40, 255);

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

    testsupport::TempDir dir;
};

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

    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(kBackground), -1);
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setPosition(50.0f, 50.0f);
    scene->addChild(sprite);
    engine.run(scene);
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
