// Pictures decoded ahead on a thread of their own, and shrunk there: the texture cache takes
// exactly the pixels it would have decoded and shrunk itself, each once, and decodes itself
// whatever was not asked for, did not decode or was shrunk for another scale; letting the
// thread go does not wait for it. Also run under ThreadSanitizer (label "tsan").

#include "engine/base/AreaScale.h"
#include "engine/base/BackgroundWork.h"
#include "engine/director/View.h"
#include "engine/io/Image.h"
#include "engine/scene/PicturePrefetch.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture2D.h"
#include "engine/scene/TextureCache.h"
#include "support/HeadlessEngine.h"
#include "support/LogCapture.h"
#include "support/PngWriter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace engine;

namespace {

// A picture whose every pixel differs, so that a part cut in the wrong place shows; a
// see-through one also varies its alpha, which the shrink weighs colours by.
std::string writePattern(const testsupport::TempDir& dir, const std::string& name, int wide,
                         int high, bool seeThrough = false) {
    std::vector<unsigned char> rgba;
    for (int y = 0; y < high; ++y) {
        for (int x = 0; x < wide; ++x) {
            const int alpha = seeThrough ? (x * 37 + y * 11) % 256 : 255;
            rgba.insert(rgba.end(),
                        {static_cast<unsigned char>(x * 9), static_cast<unsigned char>(y * 7),
                         static_cast<unsigned char>(x + y), static_cast<unsigned char>(alpha)});
        }
    }
    const std::vector<unsigned char> png = testsupport::writePng(rgba, wide, high);
    return dir.write(name, std::string(png.begin(), png.end()));
}

DecodedPicture decodedByImage(const std::string& path, const PicturePart& part) {
    Image image;
    DecodedPicture picture;
    EXPECT_TRUE(image.initWithImageFile(path, part)) << path;
    picture.wide = image.getWidth();
    picture.high = image.getHeight();
    picture.placement = image.getPlacement();
    picture.rgba = image.takeData();
    return picture;
}

TEST(PicturePrefetch, HandsOverWhatImageDecodesEachOnceAndNothingElse) {
    testsupport::TempDir dir;
    const std::string sky = writePattern(dir, "sky.png", 30, 40);
    const std::string logo = writePattern(dir, "logo.png", 12, 6);
    const PicturePart middle{1.0f, 0.5f};
    PicturePrefetch ahead({{sky, middle, {}, 0.0f}, {logo, {}, {}, 0.0f}});
    EXPECT_EQ(ahead.getRequestedCount(), 2u);

    DecodedPicture picture;
    using Handover = PicturePrefetch::Handover;
    EXPECT_EQ(ahead.take(sky, PicturePart{}, picture), Handover::NotAsked) << "the whole sky";
    EXPECT_EQ(ahead.take(dir.file("other.png"), PicturePart{}, picture), Handover::NotAsked);
    EXPECT_TRUE(picture.rgba.empty());
    // Taken in the other order than decoded: the logo's take may wait for the sky's.
    for (const auto& [path, part] : {std::pair{logo, PicturePart{}}, std::pair{sky, middle}}) {
        SCOPED_TRACE(path);
        DecodedPicture taken;
        ASSERT_EQ(ahead.take(path, part, taken), Handover::Given);
        const DecodedPicture expected = decodedByImage(path, part);
        EXPECT_EQ(taken.wide, expected.wide);
        EXPECT_EQ(taken.high, expected.high);
        EXPECT_EQ(taken.placement.top, expected.placement.top);
        EXPECT_EQ(taken.placement.fileHigh, expected.placement.fileHigh);
        EXPECT_EQ(taken.rgba, expected.rgba);
        DecodedPicture again;
        EXPECT_EQ(ahead.take(path, part, again), Handover::NotAsked) << "handed over once";
    }
    EXPECT_EQ(ahead.getTakenCount(), 2u);
}

// Where there are no threads (a page), a frame step decodes the next picture waiting and
// one asked for before its turn is decoded when asked: the same pixels, each decoded once.
TEST(PicturePrefetch, WithoutThreadsFrameStepsDecodeInTurnAndATakeDecodesWhatIsNotYet) {
    BackgroundWork::setModeForTesting(BackgroundWork::Mode::FrameSteps);
    testsupport::TempDir dir;
    const std::string sky = writePattern(dir, "sky.png", 30, 40);
    const std::string logo = writePattern(dir, "logo.png", 12, 6);
    const std::string play = writePattern(dir, "play.png", 8, 8);
    std::vector<std::string> decoded;
    const auto counting = [&](const PicturePrefetch::Request& request, DecodedPicture& picture) {
        decoded.push_back(request.path);
        return PicturePrefetch::decodeRequest(request, picture);
    };
    {
        PicturePrefetch ahead({{sky, {}, {}, 0.0f}, {logo, {}, {}, 0.0f}, {play, {}, {}, 0.0f}},
                              counting);
        EXPECT_TRUE(decoded.empty()) << "nothing is decoded before a frame steps it";
        BackgroundWork::runFrameSteps();
        EXPECT_EQ(decoded, std::vector<std::string>{sky});
        DecodedPicture taken;
        ASSERT_EQ(ahead.take(play, {}, taken), PicturePrefetch::Handover::Given);
        EXPECT_EQ(taken.rgba, decodedByImage(play, {}).rgba);
        EXPECT_EQ(decoded, (std::vector<std::string>{sky, play})) << "decoded when asked";
        BackgroundWork::runFrameSteps();
        BackgroundWork::runFrameSteps();
        EXPECT_EQ(decoded, (std::vector<std::string>{sky, play, logo})) << "each once";
        ASSERT_EQ(ahead.take(sky, {}, taken), PicturePrefetch::Handover::Given);
        EXPECT_EQ(taken.rgba, decodedByImage(sky, {}).rgba);
    }
    BackgroundWork::runFrameSteps();  // gone: nothing of it is stepped
    BackgroundWork::resetModeForTesting();
    EXPECT_EQ(decoded.size(), 3u);
}

TEST(PicturePrefetch, ShrinksToThePixelsTheHandleWouldHoldWithItsFilter) {
    testsupport::TempDir dir;
    const std::string veil = writePattern(dir, "veil.png", 50, 30, true);
    const std::string sky = writePattern(dir, "sky.png", 40, 64);
    const PicturePart middle{1.0f, 0.5f};
    // The veil's list says it measures twice its pixels: held at 0.3 per measured pixel,
    // it keeps 30 x 18 of its 50 x 30. The sky's middle half shrinks by half.
    PicturePrefetch ahead({{veil, {}, {100, 60}, 0.3f}, {sky, middle, {}, 0.5f}});
    struct Case {
        std::string path;
        PicturePart part;
        ListedSize listed;
        float held;
        int heldWide;
        int heldHigh;
    };
    for (const Case& c :
         {Case{veil, {}, {100, 60}, 0.3f, 30, 18}, Case{sky, middle, {}, 0.5f, 20, 16}}) {
        SCOPED_TRACE(c.path);
        DecodedPicture taken;
        ASSERT_EQ(ahead.take(c.path, c.part, taken), PicturePrefetch::Handover::Given);
        DecodedPicture expected = decodedByImage(c.path, c.part);
        EXPECT_EQ(taken.decodedWide, expected.wide);
        EXPECT_EQ(taken.decodedHigh, expected.high);
        ASSERT_EQ(taken.wide, c.heldWide);
        ASSERT_EQ(taken.high, c.heldHigh);
        std::vector<unsigned char> shrunk;
        ASSERT_TRUE(shrinkRgbaByArea(expected.rgba.data(), expected.wide, expected.high, c.heldWide,
                                     c.heldHigh, shrunk));
        EXPECT_EQ(taken.rgba, shrunk);
        const PictureFit fit = pictureFitFor(taken, c.listed, c.held);
        EXPECT_TRUE(isHeldAs(taken, fit));
        EXPECT_FALSE(isHeldAs(taken, pictureFitFor(taken, c.listed, c.held * 2.0f)))
            << "shrunk for another scale";
        expected.decodedWide = expected.wide;
        expected.decodedHigh = expected.high;
        EXPECT_TRUE(isHeldAs(expected, fit)) << "pixels not shrunk yet are shrunk by the handle";
    }
}

TEST(PicturePrefetch, APictureThatDoesNotDecodeIsNotHandedOver) {
    testsupport::TempDir dir;
    const std::string damaged = dir.write("damaged.png", "\x89PNG\r\n\x1a\n not a picture");
    const std::string missing = dir.file("missing.png");
    testsupport::LogCapture log;
    PicturePrefetch ahead({{damaged, {}, {}, 0.0f}, {missing, {}, {}, 0.0f}});
    DecodedPicture picture;
    EXPECT_EQ(ahead.take(damaged, {}, picture), PicturePrefetch::Handover::NotDecoded);
    EXPECT_EQ(ahead.take(missing, {}, picture), PicturePrefetch::Handover::NotDecoded);
    EXPECT_TRUE(picture.rgba.empty());
    EXPECT_EQ(ahead.getTakenCount(), 0u);
}

TEST(PicturePrefetch, GoingAwayWhileDecodingStopsAndWaitsForTheThread) {
    testsupport::TempDir dir;
    const std::string path = writePattern(dir, "big.png", 400, 300);
    for (int round = 0; round < 5; ++round) {
        std::vector<PicturePrefetch::Request> requests(20, {path, {}, {}, 0.5f});
        PicturePrefetch ahead(std::move(requests));
        if (round % 2 == 1) {
            DecodedPicture picture;
            (void)ahead.take(path, {}, picture);  // whatever it is ready with
        }
    }  // each destroyed with decodes still to do: no hang, no race (TSan), nothing leaked
}

// A picture asked for before the thread has it is waited for, not decoded twice, even while
// the thread is on another: each request is decoded once, in order. The decodes here wait
// on the test.
TEST(PicturePrefetch, APictureAskedForBeforeItIsDecodedIsWaitedForAndDecodedOnce) {
    std::mutex mutex;
    std::condition_variable changed;
    bool firstBegun = false;
    bool release = false;
    std::vector<std::string> decoded;
    PicturePrefetch ahead({{"sky", {}, {}, 0.0f}, {"logo", {}, {}, 0.0f}, {"play", {}, {}, 0.0f}},
                          [&](const PicturePrefetch::Request& request, DecodedPicture& picture) {
                              std::unique_lock<std::mutex> lock(mutex);
                              decoded.push_back(request.path);
                              firstBegun = true;
                              changed.notify_all();
                              changed.wait(lock, [&] { return release; });
                              picture.rgba.assign(4, static_cast<unsigned char>(decoded.size()));
                              picture.wide = picture.high = picture.decodedWide =
                                  picture.decodedHigh = 1;
                              return true;
                          });
    // The sky's decode is held until the logo has been asked for.
    std::thread releaser([&] {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return firstBegun; });
        release = true;
        changed.notify_all();
    });
    using Handover = PicturePrefetch::Handover;
    DecodedPicture logo;
    EXPECT_EQ(ahead.take("logo", {}, logo), Handover::Given);
    releaser.join();
    EXPECT_EQ(logo.rgba, std::vector<unsigned char>(4, 2)) << "the second decode's pixels";
    DecodedPicture sky;
    EXPECT_EQ(ahead.take("sky", {}, sky), Handover::Given);
    EXPECT_EQ(sky.rgba, std::vector<unsigned char>(4, 1));
    EXPECT_EQ(ahead.take("logo", {}, logo), Handover::NotAsked) << "handed over once";
    EXPECT_EQ(ahead.getTakenCount(), 2u);
    ahead.stop();
    const std::lock_guard<std::mutex> lock(mutex);
    EXPECT_LE(decoded.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(decoded.begin(), decoded.begin() + 2),
              (std::vector<std::string>{"sky", "logo"}));
}

// Let go after the first frame, the thread's pictures go at once and the main thread does
// not wait for the decode under way, which is let go when it ends.
TEST(PicturePrefetch, StoppingLetsGoWithoutWaitingForTheDecodeUnderWay) {
    std::mutex mutex;
    std::condition_variable changed;
    int begun = 0;
    bool release = false;
    auto ahead = std::make_unique<PicturePrefetch>(
        std::vector<PicturePrefetch::Request>{
            {"sky", {}, {}, 0.0f}, {"logo", {}, {}, 0.0f}, {"play", {}, {}, 0.0f}},
        [&](const PicturePrefetch::Request& request, DecodedPicture& picture) {
            std::unique_lock<std::mutex> lock(mutex);
            ++begun;
            changed.notify_all();
            if (request.path == "logo") {
                changed.wait(lock, [&] { return release; });
            }
            picture.rgba = {1, 2, 3, 4};
            picture.wide = picture.high = picture.decodedWide = picture.decodedHigh = 1;
            return true;
        });
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return begun == 2; });  // the sky done, the logo under way
    }
    ahead->stop();  // returns while the logo's decode is held
    DecodedPicture picture;
    EXPECT_EQ(ahead->take("sky", {}, picture), PicturePrefetch::Handover::NotAsked);
    EXPECT_TRUE(picture.rgba.empty());
    {
        const std::lock_guard<std::mutex> lock(mutex);
        release = true;
    }
    changed.notify_all();
    ahead.reset();
    EXPECT_EQ(begun, 2) << "the play button was never begun";
}

class DecodeAhead : public ::testing::Test {
protected:
    testsupport::HeadlessEngine::Options options() const {
        testsupport::HeadlessEngine::Options o;
        o.frame = Size(200.0f, 200.0f);
        o.design = Size(100.0f, 100.0f);
        o.resourceRoot = dir.path();
        o.searchPaths = {"profile"};
        return o;
    }

    testsupport::TempDir dir;
};

TEST_F(DecodeAhead, TheCacheTakesThePicturesDecodedAheadAndDecodesTheRestItself) {
    writePattern(dir, "profile/sky.png", 60, 80);
    writePattern(dir, "profile/cloud.png", 20, 10);
    writePattern(dir, "profile/play.png", 16, 16);
    testsupport::HeadlessEngine engine(options());
    TextureCache* cache = TextureCache::getInstance();
    const PicturePart middle{1.0f, 0.6f};
    cache->decodeAhead({{"sky.png", middle}, {"cloud.png", {}}, {"nowhere.png", {}}});

    Texture2D* sky = cache->addImage("sky.png", middle);
    Texture2D* cloud = cache->addImage("cloud.png");
    Texture2D* play = cache->addImage("play.png");
    ASSERT_NE(sky, nullptr);
    ASSERT_NE(cloud, nullptr);
    ASSERT_NE(play, nullptr);
    const TextureCache::AheadReport report = cache->dropDecodedAhead();
    EXPECT_EQ(report.requested, 2u) << "a name the search paths do not find is not asked for";
    EXPECT_EQ(report.taken, 2u);
    EXPECT_EQ(report.decodedAgain, 0u);
    EXPECT_EQ(report.decodedBeside, 1u) << "play.png";

    // The same textures as decoded on the spot: sizes in pixels, the part held.
    const int skyHeldHigh = sky->getHandle()->getHeldHigh();
    const float cloudWide = cloud->getContentSize().width;
    cache->removeAllTextures();
    Texture2D* skyAgain = cache->addImage("sky.png", middle);
    Texture2D* cloudAgain = cache->addImage("cloud.png");
    ASSERT_NE(skyAgain, nullptr);
    ASSERT_NE(cloudAgain, nullptr);
    EXPECT_EQ(skyAgain->getHandle()->getHeldHigh(), skyHeldHigh);
    EXPECT_EQ(skyAgain->getPixelsHigh(), 80) << "a part measures the whole picture";
    EXPECT_FLOAT_EQ(cloudAgain->getContentSize().width, cloudWide);
    EXPECT_EQ(cache->dropDecodedAhead().requested, 0u) << "nothing decoded ahead any more";
}

TEST_F(DecodeAhead, APictureThatFailedAheadFailsInTheCacheAsAlways) {
    dir.write("profile/damaged.png", "\x89PNG\r\n\x1a\n not a picture");
    testsupport::HeadlessEngine engine(options());
    TextureCache* cache = TextureCache::getInstance();
    cache->decodeAhead({{"damaged.png", {}}});
    testsupport::LogCapture log;
    EXPECT_EQ(cache->addImage("damaged.png"), nullptr);
    EXPECT_EQ(cache->addImage("damaged.png"), nullptr);
    EXPECT_GE(log.countContaining({"damaged.png"}), 1u) << "the cache's own decode says why";
    const TextureCache::AheadReport report = cache->dropDecodedAhead();
    EXPECT_EQ(report.taken, 0u);
    EXPECT_EQ(report.decodedAgain, 1u) << "decoded again once, then known as missing";
    EXPECT_EQ(report.decodedBeside, 0u);
}

// The frame's pixels with `texture` drawn at its size in the middle of a scene of its own.
std::vector<unsigned char> drawnFrame(testsupport::HeadlessEngine& engine, Texture2D* texture) {
    Scene* scene = Scene::create();
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setPosition(50.0f, 50.0f);
    scene->addChild(sprite);
    engine.run(scene);
    std::vector<unsigned char> rgba;
    int wide = 0;
    int high = 0;
    EXPECT_TRUE(engine.view()->readFramePixels(rgba, wide, high));
    return rgba;
}

TEST_F(DecodeAhead, APictureShrunkAheadDrawsAsOneShrunkByTheCache) {
    // Drawn at 2 pixels a point from art of 4 a point: pictures are held at half their pixels.
    writePattern(dir, "profile/veil.png", 60, 80, true);
    testsupport::HeadlessEngine::Options o = options();
    o.contentScaleFactor = 4.0f;
    testsupport::HeadlessEngine engine(o);
    TextureCache* cache = TextureCache::getInstance();
    Texture2D* here = cache->addImage("veil.png");
    ASSERT_NE(here, nullptr);
    ASSERT_EQ(here->getHandle()->getHeldWide(), 30);
    const bool opaqueHere = here->getHandle()->isOpaque();
    const std::vector<unsigned char> drawnHere = drawnFrame(engine, here);
    ASSERT_FALSE(drawnHere.empty());
    cache->removeAllTextures();

    struct Case {
        const char* what;
        float heldAhead;
        size_t taken;
    };
    for (const Case& c : {Case{"for the scale held", 0.5f, 1}, Case{"for another", 0.25f, 0},
                          Case{"not at all", 0.0f, 1}}) {
        SCOPED_TRACE(c.what);
        cache->decodeAhead({{"veil.png", {}}}, c.heldAhead);
        Texture2D* veil = cache->addImage("veil.png");
        ASSERT_NE(veil, nullptr);
        const TextureCache::AheadReport report = cache->dropDecodedAhead();
        EXPECT_EQ(report.taken, c.taken);
        EXPECT_EQ(report.decodedAgain, 1u - c.taken) << "a picture shrunk otherwise is decoded";
        EXPECT_EQ(veil->getPixelsWide(), 60) << "it measures its file";
        EXPECT_EQ(veil->getHandle()->getHeldWide(), 30);
        EXPECT_EQ(veil->getHandle()->getHeldHigh(), 40);
        EXPECT_EQ(veil->getHandle()->isOpaque(), opaqueHere);
        EXPECT_TRUE(drawnFrame(engine, veil) == drawnHere) << "every pixel alike";
        cache->removeAllTextures();
    }
}

}  // namespace
