/*
 * Draws small scenes through a headless engine and checks the resulting pixels, sizes, written
 * files and log lines. Each test builds its own engine from the fixture's options, and the
 * fixture's temporary directory supplies the test pictures and receives what is saved. Control
 * goes from building nodes, to handing a scene to run, to advancing frames with step, and only
 * then are colours read, from the engine or from a saved file decoded again. Scene positions count
 * y upwards from the bottom while picture rows count from the top, so a point at y 150 of 200 is
 * read at row 50.
 */
#include "engine/director/Director.h"
#include "engine/director/TransitionFade.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "engine/sdl/FontCache.h"
#include "support/HeadlessEngine.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

using namespace engine;

namespace {

const Color4B kBackground(30, 30, 30, 255);

/// A loaded PNG's pixels, read back through SDL2_image as a person's viewer would.
class Picture {
public:
    // Whatever format the file has, the pixels end up as four bytes in the order red, green, blue,
    // alpha, which is what at() relies on. A failed load or conversion leaves the surface null, so
    // ok() has to be checked before any other member is used.
    explicit Picture(const std::string& path) {
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (loaded != nullptr) {
            m_surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Picture() {
        if (m_surface != nullptr) {
            SDL_FreeSurface(m_surface);
        }
    }
    bool ok() const { return m_surface != nullptr; }
    int width() const { return m_surface->w; }
    int height() const { return m_surface->h; }
    // Rows are found through the pitch, because a surface's row may be longer than width × 4
    // bytes. Coordinates count from the top left and must lie inside the picture.
    Color4B at(int x, int y) const {
        const auto* p =
            static_cast<const unsigned char*>(m_surface->pixels) + y * m_surface->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }

private:
    SDL_Surface* m_surface = nullptr;
};

// Compares red, green and blue one by one and ignores alpha. With the default tolerance a channel
// of 36 still matches the background's 30, and 37 does not.
bool near(const Color4B& a, const Color4B& b, int tolerance = 6) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

/// Writes a 40 × 40 picture: opaque white in its top half, transparent in its bottom half.
bool writeHalfPicture(const std::string& path) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 40, 40, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        return false;
    }
    // The transparent part is white too, so the halves differ in alpha alone and only a test of
    // alpha can tell them apart.
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 255, 255, 255, 0));
    SDL_Rect top{0, 0, 40, 20};
    SDL_FillRect(surface, &top, SDL_MapRGBA(surface->format, 255, 255, 255, 255));
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

// The test framework makes a fresh fixture for each test, so every test has its own directory and
// no file left by one can satisfy another.
class Rendering : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so no test starts without its
        // pictures.
        ASSERT_TRUE(testsupport::HeadlessEngine::writeSolidPng(dir.file("white.png"), 40, 40,
                                                               Color4B::WHITE));
        ASSERT_TRUE(writeHalfPicture(dir.file("half.png")));
        std::filesystem::create_directories(dir.file("data"));
    }

    // Frame and design size are equal, so one point covers one frame pixel. The content scale
    // factor changes only how many points a texture's pixels measure, not that mapping.
    testsupport::HeadlessEngine::Options options(float contentScale = 1.0f) const {
        testsupport::HeadlessEngine::Options o;
        o.frame = Size(200.0f, 200.0f);
        o.design = Size(200.0f, 200.0f);
        o.contentScaleFactor = contentScale;
        o.resourceRoot = dir.path();
        // A bare name is found in the resource root, as white.png is, and also in its "common"
        // directory, where one test puts its cut picture.
        o.searchPaths = {"common"};
        o.writablePath = dir.file("data");
        return o;
    }

    static Scene* sceneWithBackground() {
        Scene* scene = Scene::create();
        // The order of -1 keeps the background behind the nodes that tests add without an order.
        scene->addChild(LayerColor::create(kBackground), -1);
        return scene;
    }

    testsupport::TempDir dir;
};

TEST_F(Rendering, HeadlessScreenshotIsARealPngShowingSpritesTintAndOutlinedText) {
    testsupport::HeadlessEngine engine(options());
    Scene* scene = sceneWithBackground();
    Sprite* plain = Sprite::create("white.png");
    Sprite* tinted = Sprite::create("white.png");
    ASSERT_NE(plain, nullptr);
    plain->setPosition(50.0f, 150.0f);
    tinted->setPosition(150.0f, 150.0f);
    // White multiplied by the tint gives the tint itself, so pure red is expected further down.
    tinted->setColor(Color3B(255, 0, 0));
    scene->addChild(plain);
    scene->addChild(tinted);
    Label* label =
        Label::createWithTTF("HI", testsupport::HeadlessEngine::projectFontPath(), 48.0f);
    ASSERT_NE(label, nullptr);
    label->setTextColor(Color4B(0, 0, 255, 255));
    label->enableOutline(Color4B(0, 255, 0, 255), 4);
    label->setPosition(100.0f, 50.0f);
    scene->addChild(label);
    engine.run(scene);

    const std::string path = dir.file("shot.png");
    ASSERT_TRUE(engine.screenshot(path));
    Picture picture(path);
    ASSERT_TRUE(picture.ok());
    ASSERT_EQ(picture.width(), 200);
    ASSERT_EQ(picture.height(), 200);
    // Row 50 is 200 - 150, the sprite's height above the bottom turned into a distance from the
    // top.
    EXPECT_TRUE(near(picture.at(50, 50), Color4B::WHITE));  // design (50, 150)
    EXPECT_TRUE(near(picture.at(150, 50), Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(near(picture.at(100, 100), kBackground));
    // Centred on row 50, the sprite covers rows 30 to 69, so row 75 is already background.
    EXPECT_TRUE(near(picture.at(50, 75), kBackground)) << "the sprite is 40 points tall";

    int blue = 0;
    int green = 0;
    // The label sits at y 50, near row 150, and both sprites lie in the upper half, so this half
    // holds text only. Counting pixels near the pure colours shows that letters and outline were
    // drawn without tying the test to the font's exact shapes; blended edge pixels mostly fall
    // outside the tolerance.
    for (int y = 100; y < 200; ++y) {
        for (int x = 0; x < 200; ++x) {
            blue += near(picture.at(x, y), Color4B(0, 0, 255, 255), 20) ? 1 : 0;
            green += near(picture.at(x, y), Color4B(0, 255, 0, 255), 20) ? 1 : 0;
        }
    }
    EXPECT_GT(blue, 100) << "no letters";
    EXPECT_GT(green, 100) << "no outline";
    EXPECT_GT(label->getContentSize().width, 40.0f);
}

// A picture of 40 pixels at factor 2 measures 20 points and covers 20 frame pixels.
TEST_F(Rendering, ATextureOfNPixelsMeasuresNOverTheContentScaleFactor) {
    testsupport::HeadlessEngine engine(options(2.0f));
    Scene* scene = sceneWithBackground();
    Sprite* sprite = Sprite::create("white.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(20.0f, 20.0f));
    sprite->setPosition(100.0f, 100.0f);
    scene->addChild(sprite);
    engine.run(scene);
    // Centred at 100, the sprite covers columns 90 to 109. Column 109 is therefore its last one,
    // and column 112 lies outside; drawn at 40 pixels it would reach column 119 and fail here.
    EXPECT_TRUE(near(engine.pixelAtPixel(109, 100), Color4B::WHITE));
    EXPECT_TRUE(near(engine.pixelAtPixel(112, 100), kBackground));
}

TEST_F(Rendering, PicturesAreCachedByFullPathAndAMissingOneIsLoggedOnce) {
    testsupport::HeadlessEngine engine(options());
    testsupport::LogCapture log;
    Sprite* a = Sprite::create("white.png");
    // The absolute path leads to the same file as the bare name above, so both sprites must share
    // one texture object.
    Sprite* b = Sprite::create(dir.file("white.png"));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->getTexture(), b->getTexture());
    EXPECT_EQ(Sprite::create("missing.png"), nullptr);
    // The second request must fail as quietly as it fails surely: the count below allows one line
    // for both.
    EXPECT_EQ(Sprite::create("missing.png"), nullptr);
    EXPECT_EQ(log.countContaining({"missing.png"}), 1u);
    testsupport::TempDir other;
    // This file exists but cannot be decoded, which is a different failure from a missing one and
    // must also give null and a single line.
    const std::string notPicture = other.write("fake.png", "not a picture");
    EXPECT_EQ(Sprite::create(notPicture), nullptr);
    EXPECT_EQ(log.countContaining({"fake.png"}), 1u);
}

// A shipped picture cut inside the chunk after its header, which made SDL_image's reader
// loop for ever: it is refused, named once, and treated as missing from then on.
TEST_F(Rendering, APictureCutShortIsNamedOnceAndTreatedAsMissing) {
    std::ifstream in(std::string(std::getenv("BRIMBLE_BUILD_DIR")) + "/assets/iphone6/egg.png",
                     std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), {});
    // Stops here if the source picture could not be read, since an unopened stream gives an empty
    // string.
    ASSERT_GT(whole.size(), 100u);
    // A PNG's signature and header chunk take 8 + 25 = 33 bytes, so 42 bytes end 9 bytes into the
    // next chunk. Written under "common", the file is then found by its bare name.
    dir.write("common/cut.png", whole.substr(0, 42));
    testsupport::HeadlessEngine engine(options());
    testsupport::LogCapture log;
    for (int attempt = 0; attempt < 3; ++attempt) {
        EXPECT_EQ(Sprite::create("cut.png"), nullptr);
    }
    // Taken with the next count, this means the only line naming the file is the one giving the
    // reason, and that the second and third attempts add nothing.
    EXPECT_EQ(log.countContaining({"cut.png", "cut short"}), 1u);
    EXPECT_EQ(log.countContaining({"cut.png"}), 1u) << "one line, once";
}

TEST_F(Rendering, RenderTextureFileAppearsAfterTheNextDrawnFrame) {
    testsupport::HeadlessEngine engine(options());
    engine.run(sceneWithBackground());
    // JPEG is lossy, so its pixels are compared with a wider tolerance.
    for (const auto& [name, tolerance] :
         {std::pair<const char*, int>{"capture.png", 6}, {"capture.jpg", 24}}) {
        SCOPED_TRACE(name);
        RenderTexture* capture = RenderTexture::create(50, 50);
        ASSERT_NE(capture, nullptr);
        Sprite* sprite = Sprite::create("white.png");
        // The position is in the render texture's own 50 × 50 space, so this is its centre.
        sprite->setPosition(25.0f, 25.0f);
        sprite->setColor(Color3B(0, 255, 0));
        // What is visited between begin and end is drawn into the texture instead of the frame.
        // The sprite is visited directly and never joins the scene.
        capture->beginWithClear(0.0f, 0.0f, 0.0f, 1.0f);
        sprite->visit();
        capture->end();
        std::string written;
        // Saving is only requested here. The callback holds a reference to written, which
        // therefore has to outlive the step below.
        ASSERT_TRUE(capture->saveToFile(
            name, true, [&written](RenderTexture*, const std::string& path) { written = path; }));
        EXPECT_FALSE(std::filesystem::exists(dir.file(std::string("data/") + name)));
        // Drawing this frame writes the file and calls back with its full path; until then the
        // file must not exist.
        engine.step();
        EXPECT_EQ(written, dir.file(std::string("data/") + name));
        Picture picture(written);
        ASSERT_TRUE(picture.ok());
        EXPECT_EQ(picture.width(), 50);
        EXPECT_EQ(picture.height(), 50);
        // The sprite covers pixels 5 to 44 in both directions, so the centre is green and the
        // corner pixel at (1, 1) keeps the clear colour.
        EXPECT_TRUE(near(picture.at(25, 25), Color4B(0, 255, 0, 255), tolerance));
        EXPECT_TRUE(near(picture.at(1, 1), Color4B::BLACK, tolerance));
    }
}

// The names cover climbing out directly, an absolute path, climbing out after entering a
// directory, an unsupported extension, an empty name and no extension at all.
TEST_F(Rendering, RenderTextureRefusesNamesOutsideTheWritablePath) {
    testsupport::HeadlessEngine engine(options());
    engine.run(sceneWithBackground());
    RenderTexture* capture = RenderTexture::create(10, 10);
    ASSERT_NE(capture, nullptr);
    for (const char* name :
         {"../escape.png", "/tmp/absolute.png", "a/../../b.png", "shot.bmp", "", "noextension"}) {
        EXPECT_FALSE(capture->saveToFile(name)) << name;
    }
    // An extension in capitals is accepted, and the refusals before it do not stop the same render
    // texture from saving.
    EXPECT_TRUE(capture->saveToFile("fine.JPG"));
    engine.step();
    EXPECT_TRUE(std::filesystem::exists(dir.file("data/fine.JPG")));
}

// Uses two kinds of stencil, a picture whose alpha varies and a plain rectangle without one,
// arranged so that both let the same area through and can share the same checks.
TEST_F(Rendering, ClippingNodeDrawsOnlyWhereTheStencilPassesTheAlphaThreshold) {
    testsupport::HeadlessEngine engine(options());
    Scene* scene = sceneWithBackground();
    for (bool picture : {true, false}) {
        Sprite* stencil = picture ? Sprite::create("half.png") : Sprite::create();
        ASSERT_NE(stencil, nullptr);
        if (!picture) {
            // The picture stencil spans y 80 to 120 with its opaque half at 100 to 120. A
            // rectangle 20 high, anchored at its bottom edge on y 100, covers just that half.
            stencil->setTextureRect(Rect(0.0f, 0.0f, 40.0f, 20.0f));
            stencil->setAnchorPoint(Vec2(0.5f, 0.0f));
        }
        stencil->setPosition(100.0f, 100.0f);
        ClippingNode* clip = ClippingNode::create(stencil);
        clip->setAlphaThreshold(0.5f);
        // The content is as large as the frame, so any edge seen in the red comes from the
        // stencil.
        clip->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 200.0f, 200.0f));
        scene->addChild(clip, 0, picture ? 1 : 2);
    }
    engine.run(scene);
    for (int tag : {1, 2}) {
        for (Node* child : scene->getChildren()) {
            // Shows one clipping node at a time. The background has no positive tag, so it is left
            // visible for both.
            if (child->getTag() > 0) {
                child->setVisible(child->getTag() == tag);
            }
        }
        engine.step();
        SCOPED_TRACE(tag == 1 ? "picture stencil" : "rectangle stencil");
        EXPECT_TRUE(
            near(engine.pixelAt({100.0f, 110.0f}), Color4B(255, 0, 0, 255)));  // stencil's top half
        EXPECT_TRUE(near(engine.pixelAt({100.0f, 90.0f}), kBackground));       // transparent half
        // The stencil ends at x 120, so 150 is outside even though the red layer reaches it.
        EXPECT_TRUE(near(engine.pixelAt({150.0f, 110.0f}), kBackground));      // beside it
    }
}

TEST_F(Rendering, CrossFadeBlendsTheTwoScenes) {
    testsupport::HeadlessEngine engine(options());
    Scene* red = Scene::create();
    red->addChild(LayerColor::create(Color4B(255, 0, 0, 255)));
    engine.run(red);
    Scene* blue = Scene::create();
    blue->addChild(LayerColor::create(Color4B(0, 0, 255, 255)));
    Director::getInstance()->replaceScene(TransitionFade::create(1.0f, blue));
    // These frames bring the one-second fade to about its middle, where red and blue each stand
    // near half of 255. The tolerance of 12 lets the fade be off by roughly 5 percent.
    engine.step(31);
    const Color4B middle = engine.pixelAt({100.0f, 100.0f});
    EXPECT_NEAR(middle.r, 127, 12);
    EXPECT_NEAR(middle.b, 128, 12);
    // Takes the fade past its end, where the new scene must show alone with no red left.
    engine.step(40);
    EXPECT_TRUE(near(engine.pixelAt({100.0f, 100.0f}), Color4B(0, 0, 255, 255)));
}

TEST_F(Rendering, LabelWithoutItsFontIsNullAndLogged) {
    testsupport::HeadlessEngine engine(options());
    testsupport::LogCapture log;
    EXPECT_EQ(Label::createWithTTF("x", "fonts/None.ttf", 20.0f), nullptr);
    EXPECT_EQ(log.countContaining({"fonts/None.ttf"}), 1u);
    // The font itself is usable here, so the null result comes from the size of zero.
    EXPECT_EQ(Label::createWithTTF("x", testsupport::HeadlessEngine::projectFontPath(), 0.0f),
              nullptr);
}

// Every file handle this process may have is in use while it lives (as when a machine runs
// out of them), so the next file opened fails with "Too many open files".
class FileHandlesUsedUp {
public:
    // Lowers the limit to just above the highest handle in use, then duplicates standard error
    // until that fails, which fills every gap below the limit. With handles 0, 1, 2 and 5 open the
    // limit becomes 6 and the copies take 3 and 4. Lowering it first keeps the number of copies
    // small.
    FileHandlesUsedUp() {
        getrlimit(RLIMIT_NOFILE, &m_saved);
        int highest = 2;
        // Reading this directory uses a handle that may be listed as well. It is closed when the
        // loop ends, and the copies made below take its number too.
        for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
            highest = std::max(highest, std::atoi(entry.path().filename().c_str()));
        }
        rlimit limit = m_saved;
        // The limit is one more than the highest handle number allowed. Only the soft limit
        // changes, so the destructor may raise it again without special rights.
        limit.rlim_cur = static_cast<rlim_t>(highest) + 1;
        setrlimit(RLIMIT_NOFILE, &limit);
        for (int fd = dup(2); fd >= 0; fd = dup(2)) {
            m_held.push_back(fd);
        }
    }
    // Closes only the copies made here; handles that were open before stay open.
    ~FileHandlesUsedUp() {
        for (const int fd : m_held) {
            close(fd);
        }
        setrlimit(RLIMIT_NOFILE, &m_saved);
    }
    // A copy would close the same handles a second time, perhaps after their numbers had been
    // given to other files.
    FileHandlesUsedUp(const FileHandlesUsedUp&) = delete;
    FileHandlesUsedUp& operator=(const FileHandlesUsedUp&) = delete;

private:
    rlimit m_saved{};
    std::vector<int> m_held;
};

// A font that is there but cannot be opened now says why, in the words of the system, not
// as if it were missing. (Only the font cache runs while the handles are used up: the
// sanitizers' own checks need a file handle of their own.)
TEST_F(Rendering, AFontThatCannotBeOpenedNowSaysWhy) {
    testsupport::HeadlessEngine engine(options());
    const std::string font = testsupport::HeadlessEngine::projectFontPath();
    FontCache& fonts = FontCache::getInstance();
    // Shows that the font opens under normal conditions, so the later failure can only come from
    // the lack of handles.
    ASSERT_TRUE(fonts.canOpen(font, 20));
    testsupport::LogCapture log;
    {
        // The inner block frees the handles before the log is counted and the label is made.
        const FileHandlesUsedUp usedUp;
        // Asks for a size not used before, so that a font already open at 20 cannot answer for it.
        EXPECT_FALSE(fonts.canOpen(font, 23));
    }
    EXPECT_EQ(log.countContaining({"cannot open font", font, "Too many open files"}), 1u);
    // The same size must open now, which shows that the failure was not remembered as a missing
    // font would be.
    EXPECT_NE(Label::createWithTTF("x", font, 23.0f), nullptr) << "it opens once handles are free";
}

TEST_F(Rendering, LabelSizeFollowsItsTextAndDimensions) {
    testsupport::HeadlessEngine engine(options(2.0f));
    const std::string font = testsupport::HeadlessEngine::projectFontPath();
    Label* label = Label::createWithTTF("1", font, 20.0f);
    ASSERT_NE(label, nullptr);
    const Size one = label->getContentSize();
    label->setString("1000");
    EXPECT_GT(label->getContentSize().width, one.width * 2.0f);
    EXPECT_EQ(label->getString(), "1000");
    label->enableOutline(Color4B::BLACK, 2);
    // An outline of 2 points adds 2 above and 2 below. Had it been counted in pixels at factor 2,
    // it would add only 2 points in all, which the tolerance of 1 rejects.
    EXPECT_NEAR(label->getContentSize().height, one.height + 4.0f, 1.0f)
        << "2 points round, in points";
    // A width of 80 with a height of 0 fixes the width and lets the height grow with the wrapped
    // lines.
    Label* boxed = Label::createWithTTF("a long line of words", font, 20.0f, Size(80.0f, 0.0f),
                                        TextHAlignment::Center);
    ASSERT_NE(boxed, nullptr);
    EXPECT_EQ(boxed->getContentSize().width, 80.0f);
    EXPECT_GT(boxed->getContentSize().height, one.height * 1.5f) << "wrapped onto more lines";
    // The outline is still enabled, yet an empty text must measure nothing at all.
    label->setString("");
    EXPECT_EQ(label->getContentSize(), Size::ZERO);
}

}  // namespace
