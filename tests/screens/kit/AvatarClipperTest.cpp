/*
 * Checks that an avatar clipper cuts a picture or a menu item to the shape of a stencil, both by
 * its node tree and by the pixels drawn. Each test builds a clipper on a layer above a blue
 * backdrop, with red content and a white disk as the stencil. Where the clip works, red shows
 * inside the disk and blue outside it, so sampling one pixel tells which side of the edge it is
 * on. The node pointers belong to the running scene and the engine, and must not be used after the
 * engine is reset.
 */
#include "screens/AvatarClipper.h"

#include "engine/scene/ClippingNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/HeadlessEngine.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/kit/KitArt.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// The middle of the 320 x 480 design area, where clippers are placed so that probe offsets can be
// read as distances from the disk's centre.
constexpr engine::Vec2 kCentre{160.0f, 240.0f};
const engine::Color4B kBackdrop{0, 0, 255, 255};
const engine::Color4B kContent{255, 0, 0, 255};

// Allows 8 steps of difference per channel and ignores alpha: 250 against 255 passes, 240 does
// not. The channels are promoted to int before subtracting, so a negative difference does not
// wrap.
bool near(const engine::Color4B& a, const engine::Color4B& b) {
    return std::abs(a.r - b.r) <= 8 && std::abs(a.g - b.g) <= 8 && std::abs(a.b - b.b) <= 8;
}

class AvatarClipperTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::HeadlessEngine::Options options;
        // Frame and design are the same size, so one design point is one pixel and probe positions
        // need no scaling.
        options.frame = {320.0f, 480.0f};
        options.design = {320.0f, 480.0f};
        m_engine = std::make_unique<testsupport::HeadlessEngine>(options);
        m_square = m_dir.file("square.png");
        m_circle = m_dir.file("circle.png");
        ASSERT_TRUE(testsupport::HeadlessEngine::writeSolidPng(m_square, 100, 100, kContent));
        ASSERT_TRUE(kitsupport::writeDiskPicture(m_circle, 100, engine::Color4B::WHITE));

        // The backdrop is a sibling, not the parent: a parent's colour would tint the content.
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(engine::LayerColor::create(kBackdrop));
        m_layer = engine::Layer::create();
        // Added after the backdrop, so clipped content is drawn over it.
        scene->addChild(m_layer);
        m_engine->run(scene);
    }

    void TearDown() override { m_engine.reset(); }

    testsupport::TempDir m_dir;
    std::unique_ptr<testsupport::HeadlessEngine> m_engine;
    engine::Layer* m_layer = nullptr;
    std::string m_square;
    std::string m_circle;
};

TEST_F(AvatarClipperTest, ACircularStencilShowsTheContentInsideTheCircleOnly) {
    engine::Sprite* content = engine::Sprite::create(m_square);
    AvatarClipper* clipper = AvatarClipper::create(m_layer, content, m_circle);
    ASSERT_NE(clipper, nullptr);
    clipper->setPosition(kCentre);
    m_engine->step();
    ASSERT_TRUE(m_engine->screenshot(m_dir.file("clipped.png")));

    struct Probe {
        const char* where;
        engine::Vec2 offset;
        bool showsContent;
    };
    // The disk has a radius of 50. The offset (45, 0) lies 45 from the centre and is inside; (45,
    // 45) lies about 63.6 away, outside the disk but still within the 100 x 100 square, so blue
    // there proves that the stencil cuts and not the sprite's own edge.
    const Probe probes[] = {
        {"centre", {0.0f, 0.0f}, true},
        {"inside, near the right edge", {45.0f, 0.0f}, true},
        {"inside, near the top edge", {0.0f, 45.0f}, true},
        {"square's upper-right corner", {45.0f, 45.0f}, false},
        {"square's lower-left corner", {-45.0f, -45.0f}, false},
        {"outside the square", {60.0f, 0.0f}, false},
    };
    for (const Probe& probe : probes) {
        SCOPED_TRACE(probe.where);
        const engine::Color4B pixel = m_engine->pixelAt(kCentre + probe.offset);
        EXPECT_TRUE(near(pixel, probe.showsContent ? kContent : kBackdrop))
            << int(pixel.r) << "," << int(pixel.g) << "," << int(pixel.b);
    }
}

TEST_F(AvatarClipperTest, TheClipIsTheContentsSizeCentredOnItsPosition) {
    engine::Sprite* content = engine::Sprite::create(m_square);
    engine::Sprite* stencil = engine::Sprite::create(m_circle);
    AvatarClipper* clipper = AvatarClipper::create(m_layer, content, stencil);
    ASSERT_NE(clipper, nullptr);
    engine::ClippingNode* clip = clipper->getClipper();
    EXPECT_EQ(clip->getParent(), m_layer);
    EXPECT_EQ(clip->getLocalZOrder(), 1);
    EXPECT_EQ(clip->getContentSize(), engine::Size(100.0f, 100.0f));
    EXPECT_EQ(clip->getAnchorPoint(), engine::Vec2::ANCHOR_MIDDLE);
    EXPECT_FLOAT_EQ(clip->getAlphaThreshold(), 0.05f);
    EXPECT_EQ(clip->getStencil(), stencil);
    EXPECT_EQ(content->getParent(), clip);
    // Half of the clip's 100 x 100 size: content and stencil share the clip's centre, and with the
    // middle anchor that centre is what setPosition places.
    EXPECT_EQ(content->getPosition(), engine::Vec2(50.0f, 50.0f));
    EXPECT_EQ(stencil->getPosition(), engine::Vec2(50.0f, 50.0f));
    EXPECT_EQ(clipper->getContent(), content);
    EXPECT_EQ(clipper->getParent(), m_layer);

    clipper->setPosition({30.0f, 70.0f});
    EXPECT_EQ(clipper->getPosition(), engine::Vec2(30.0f, 70.0f));
    // The clipper and its clip are siblings under the same layer, so moving the clipper has to
    // pass the same position on to the clip.
    EXPECT_EQ(clip->getPosition(), engine::Vec2(30.0f, 70.0f));
}

TEST_F(AvatarClipperTest, AClippedMenuItemStaysPressable) {
    int presses = 0;
    // Both states use the same red picture, so the colour checks below hold whether or not the
    // item is drawn as pressed.
    engine::MenuItemSprite* item = engine::MenuItemSprite::create(
        engine::Sprite::create(m_square), engine::Sprite::create(m_square),
        [&presses](engine::Ref*) { ++presses; });
    AvatarClipper* clipper = AvatarClipper::createWithMenuItem(m_layer, item, m_circle);
    ASSERT_NE(clipper, nullptr);
    clipper->setPosition(kCentre);
    auto* menu = dynamic_cast<engine::Menu*>(item->getParent());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getParent(), clipper->getClipper());
    // A menu at zero adds no offset, so the item keeps its place in the clip and touches line up
    // with what is drawn.
    EXPECT_EQ(menu->getPosition(), engine::Vec2::ZERO);

    m_engine->tap(kCentre);
    EXPECT_EQ(presses, 1);
    m_engine->step();
    EXPECT_TRUE(near(m_engine->pixelAt(kCentre), kContent));
    EXPECT_TRUE(near(m_engine->pixelAt(kCentre + engine::Vec2{45.0f, 45.0f}), kBackdrop));
}

TEST_F(AvatarClipperTest, AMissingStencilPictureMakesNoClip) {
    testsupport::LogCapture log;
    engine::Sprite* content = engine::Sprite::create(m_square);
    EXPECT_EQ(AvatarClipper::create(m_layer, content, m_dir.file("none.png")), nullptr);
    EXPECT_EQ(AvatarClipper::create(m_layer, nullptr, m_circle), nullptr);
    EXPECT_EQ(m_layer->getChildrenCount(), 0u);
    // The missing file logs the load error and then, having no stencil, the general complaint as
    // well. The null content logs the general one alone, hence one and two. Neither call may leave
    // a node on the layer.
    EXPECT_EQ(log.countContaining({"AvatarClipper::cannot load stencil"}), 1u);
    EXPECT_EQ(log.countContaining({"AvatarClipper::needs a parent, a content and a stencil"}), 2u);
}

}  // namespace
