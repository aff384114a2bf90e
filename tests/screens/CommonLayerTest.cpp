/*
 * Drives a CommonLayer subclass that writes down each construction hook and then hands on to the
 * base, so the tests can compare the order of hooks with the nodes the base really made. Tests
 * about what is on screen put the layer in a fresh scene and run that on the fixture's stage,
 * while those about construction alone only create the layer. The back key is sent through the
 * same stage, and the subclass counts how often it arrives.
 */
#include "shell/CommonLayer.h"

#include "engine/base/KeyCode.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Texture2D.h"
#include "engine/sdl/TextureHandle.h"
#include "screens/Stage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

namespace {

/// A screen that writes down every hook the initialiser runs, and how often the back key
/// reached it.
class RecordingLayer : public CommonLayer {
public:
    // The hooks run from initWithBackground, after the constructor has finished, so the virtual
    // calls reach the overrides below. The layer is autoreleased, so a caller who keeps it must
    // give it a parent or retain it.
    static RecordingLayer* create(const std::string& background) {
        RecordingLayer* layer = new (std::nothrow) RecordingLayer();
        layer->autorelease();
        layer->initWithBackground(background);
        return layer;
    }

    void setBackgroundImage(std::string name) override {
        // Recorded before the next line moves the name away; the other way round the record could
        // not rely on what the string still holds.
        m_calls.push_back("setBackgroundImage:" + name);
        CommonLayer::setBackgroundImage(std::move(name));
    }
    void addBackground() override {
        record("addBackground");
        CommonLayer::addBackground();
    }
    void addSprites() override {
        record("addSprites");
        CommonLayer::addSprites();
    }
    void addMenus() override {
        record("addMenus");
        CommonLayer::addMenus();
    }
    void addMenuItems() override {
        record("addMenuItems");
        // Read before the base runs, so it tells whether the menu existed at the moment this hook
        // was entered.
        m_menuReadyForItems = getMenu() != nullptr;
        CommonLayer::addMenuItems();
    }
    void addLabels() override {
        record("addLabels");
        CommonLayer::addLabels();
    }
    void addProgressBars() override {
        record("addProgressBars");
        CommonLayer::addProgressBars();
    }
    void addTables() override {
        record("addTables");
        CommonLayer::addTables();
    }
    void addActions() override {
        record("addActions");
        CommonLayer::addActions();
    }
    // Only counts and does not call the base, so a back press has no other effect in these tests.
    void onBackPressed() override { ++m_backPresses; }

    const std::vector<std::string>& getCalls() const { return m_calls; }
    bool wasMenuReadyForItems() const { return m_menuReadyForItems; }
    int getBackPresses() const { return m_backPresses; }

private:
    void record(const char* hook) { m_calls.emplace_back(hook); }

    std::vector<std::string> m_calls;
    bool m_menuReadyForItems = false;
    int m_backPresses = 0;
};

class CommonLayerTest : public ::testing::Test {
protected:
    // 640 × 1136 pixels on a 640-point-wide design: the visible area is 640 × 1136 points.
    Stage m_stage{engine::Size(640, 1136), engine::Size(640, 1136)};

    // Builds the layer completely before it joins a scene, then runs that scene. The returned
    // pointer is borrowed from the scene and is good only while the scene lives.
    RecordingLayer* runLayer(const std::string& background) {
        RecordingLayer* layer = RecordingLayer::create(background);
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(layer);
        m_stage.run(scene);
        return layer;
    }
};

TEST_F(CommonLayerTest, BackgroundCoversTheVisibleWidthOrElseTheHeight) {
    ASSERT_TRUE(m_stage.isReady());
    // The enlarged side aims one point past the visible size: 640 + 1 over 600 is about 1.068. A
    // 600 x 1000 picture then stands about 1068 points high, less than the visible 1136, since the
    // width alone decided. A 700 x 1000 picture grows by 1.137 to about 796 x 1137.
    const struct {
        int width;
        int height;
        float scale;
    } cases[] = {
        {600, 1200, 641.0f / 600.0f},    // narrower: the width decides, the height is not looked at
        {600, 1000, 641.0f / 600.0f},    // narrower and shorter: still the width
        {700, 1000, 1137.0f / 1000.0f},  // wide enough but short: the height decides
        {640, 1000, 1137.0f / 1000.0f},  // exactly as wide counts as wide enough
        {700, 1200, 1.0f},               // larger both ways: cropped by the screen edges
        {640, 1136, 1.0f},               // exactly the visible size
    };
    for (const auto& c : cases) {
        // Each size gets its own file name, so no case can be given the picture of an earlier one.
        const std::string name =
            "bg_" + std::to_string(c.width) + "x" + std::to_string(c.height) + ".png";
        ASSERT_TRUE(m_stage.writePicture(name, c.width, c.height)) << name;
        RecordingLayer* layer = runLayer(name);
        engine::Sprite* sprite = layer->getBackGroundSprite();
        ASSERT_NE(sprite, nullptr) << name;
        EXPECT_FLOAT_EQ(sprite->getScaleX(), c.scale) << name;
        EXPECT_FLOAT_EQ(sprite->getScaleY(), c.scale) << name;
        // Half of 640 x 1136, which with the middle anchor centres the picture on the visible
        // area.
        EXPECT_EQ(sprite->getPosition(), engine::Vec2(320, 568)) << name;
        EXPECT_EQ(sprite->getAnchorPoint(), engine::Vec2(0.5f, 0.5f)) << name;
        EXPECT_EQ(sprite->getParent(), layer) << name;
        EXPECT_EQ(sprite->getLocalZOrder(), 0) << name;
        EXPECT_EQ(layer->getBackgroundSize(), engine::Size(c.width, c.height)) << name;
        EXPECT_EQ(layer->getBackgroundImage(), name);
        // A background never moves: of a picture larger than the screen, only the middle the
        // screen shows (and two points beyond each edge) is held.
        const engine::TextureHandle::Part held = sprite->getTexture()->getHandle()->getHeldPart();
        // The held part is measured in the picture's own pixels, so it is scaled to points before
        // it is compared with the screen.
        const float shownWide = held.wide * c.scale;
        const float shownHigh = held.high * c.scale;
        // A picture that ends up smaller than the screen must be held whole, hence the smaller of
        // the two sizes. For 600 x 1000 the height asked for is about 1068, not 1136.
        EXPECT_GE(shownWide, std::min(640.0f, c.width * c.scale)) << name;
        EXPECT_GE(shownHigh, std::min(1136.0f, c.height * c.scale)) << name;
        // Four points are the two beyond each edge, and twice the scale leaves room for two
        // picture pixels of rounding. The 700 x 1200 picture at scale 1 may therefore hold from
        // 640 to 646 pixels of its width.
        EXPECT_LE(shownWide, 640.0f + 4.0f + 2.0f * c.scale) << name;
        EXPECT_LE(shownHigh, 1136.0f + 4.0f + 2.0f * c.scale) << name;
        // Equal margins on both sides give twice the left margin plus the held width as the full
        // width: with 644 of 700 pixels held, left must be 28.
        EXPECT_FLOAT_EQ(held.left * 2.0f + held.wide, static_cast<float>(c.width)) << "the middle";
        EXPECT_FLOAT_EQ(held.top * 2.0f + held.high, static_cast<float>(c.height)) << "the middle";
    }
}

TEST_F(CommonLayerTest, WithoutABackgroundNameTheLayerHoldsOnlyItsMenu) {
    ASSERT_TRUE(m_stage.isReady());
    RecordingLayer* layer = runLayer("");
    EXPECT_EQ(layer->getBackGroundSprite(), nullptr);
    EXPECT_EQ(layer->getBackgroundSize(), engine::Size::ZERO);
    // The count together with the identity check below rules out a leftover background node as
    // well as a second menu.
    ASSERT_EQ(layer->getChildrenCount(), 1u);
    EXPECT_EQ(layer->getChildren().front(), layer->getMenu());
}

TEST_F(CommonLayerTest, AMissingBackgroundPictureLeavesTheScreenWithoutOne) {
    ASSERT_TRUE(m_stage.isReady());
    RecordingLayer* layer = runLayer("no_such_picture.png");
    EXPECT_EQ(layer->getBackGroundSprite(), nullptr);
    // The menu is added after the background, so finding it shows that construction went on past
    // the failed picture.
    EXPECT_NE(layer->getMenu(), nullptr);
    // Two more frames, to run the screen with no background sprite in it.
    m_stage.step(2);
}

TEST_F(CommonLayerTest, HooksRunInConstructionOrderWithTheMenuMadeBeforeItems) {
    ASSERT_TRUE(m_stage.isReady());
    // No scene is needed: the whole sequence has run by the time create returns.
    RecordingLayer* layer = RecordingLayer::create("sky.png");
    const std::vector<std::string> expected = {
        "setBackgroundImage:sky.png",
        "addBackground",
        "addSprites",
        "addMenus",
        "addMenuItems",
        "addLabels",
        "addProgressBars",
        "addTables",
        "addActions",
    };
    // The lists must match entry for entry, so a hook left out, run twice or moved fails here.
    EXPECT_EQ(layer->getCalls(), expected);
    EXPECT_TRUE(layer->wasMenuReadyForItems());
}

TEST_F(CommonLayerTest, MenuSitsAtTheOriginAboveEverythingElse) {
    ASSERT_TRUE(m_stage.isReady());
    // The plain class, not the recorder, so the menu is the one the base makes without help from
    // an override.
    CommonLayer* layer = CommonLayer::create();
    engine::Menu* menu = layer->getMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getParent(), layer);
    EXPECT_EQ(menu->getAnchorPoint(), engine::Vec2::ZERO);
    EXPECT_EQ(menu->getPosition(), engine::Vec2::ZERO);
    // Children with a higher order are drawn later, so 99 keeps the menu above the background at 0
    // and anything added below 99.
    EXPECT_EQ(menu->getLocalZOrder(), 99);
    EXPECT_EQ(menu->getChildrenCount(), 0u);
}

TEST_F(CommonLayerTest, OnlyReleasingTheBackKeyCallsOnBackPressed) {
    ASSERT_TRUE(m_stage.isReady());
    RecordingLayer* layer = runLayer("");

    m_stage.key(engine::KeyCode::Back, true);
    EXPECT_EQ(layer->getBackPresses(), 0) << "a press alone calls nothing";
    m_stage.key(engine::KeyCode::Back, false);
    EXPECT_EQ(layer->getBackPresses(), 1);

    // Each key is both pressed and released, because a release is what would trigger the call.
    for (const engine::KeyCode other :
         {engine::KeyCode::Enter, engine::KeyCode::Space, engine::KeyCode::Menu,
          engine::KeyCode::Break, engine::KeyCode::A}) {
        m_stage.key(other, true);
        m_stage.key(other, false);
    }
    EXPECT_EQ(layer->getBackPresses(), 1) << "other keys call nothing";

    // A release with no press before it still counts: the layer does not pair the two.
    m_stage.key(engine::KeyCode::Back, false);
    EXPECT_EQ(layer->getBackPresses(), 2);
}

TEST_F(CommonLayerTest, TheBackKeyReachesOnlyALayerInTheRunningScene) {
    ASSERT_TRUE(m_stage.isReady());
    RecordingLayer* running = runLayer("");
    // Keeps the layer alive after it leaves the scene below, so its counter can still be read. The
    // release near the end balances this.
    running->retain();
    RecordingLayer* offstage = RecordingLayer::create("");
    // This layer has no parent to hold it, so the test must hold it while keys are sent.
    offstage->retain();

    m_stage.key(engine::KeyCode::Back, false);
    EXPECT_EQ(running->getBackPresses(), 1);
    EXPECT_EQ(offstage->getBackPresses(), 0);

    // Once removed, the layer hears nothing more, and the key does no harm.
    running->removeFromParentAndCleanup(true);
    // Sent while the test still holds the removed layer, so an unwanted call would show in its
    // counter.
    m_stage.key(engine::KeyCode::Back, false);
    EXPECT_EQ(running->getBackPresses(), 1);
    running->release();
    offstage->release();
    // Sent after the test has given up both references, so a key listener that still pointed at a
    // destroyed layer would be exercised here.
    m_stage.key(engine::KeyCode::Back, false);
}

}  // namespace
