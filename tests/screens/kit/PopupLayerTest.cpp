/*
 * Opens a PopupLayer in a headless engine and checks how it animates, takes touches and closes.
 * SetUp() builds a 320 x 480 scene with a touch listener and a full-screen button that count what
 * reaches them; open() lays a ProbePopup over it. The tests then move time on with step() and
 * touch the screen with tap(), stopping a little short of six frames to look at an animation under
 * way and a little past them to look at its end. The fixture keeps its own reference to the popup,
 * because the counters are read after it has left the scene.
 */
#include "screens/PopupLayer.h"

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture2D.h"
#include "support/HeadlessEngine.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A popup that counts what the tests look for.
class ProbePopup : public PopupLayer {
public:
    // The init runs after construction, so a virtual call it makes reaches the overrides below.
    // The result is autoreleased: a caller who needs it for longer must retain it or give it a
    // parent.
    static ProbePopup* create(const std::string& panel, const std::string& exit,
                              const std::string& exitPressed) {
        auto* popup = new ProbePopup();
        popup->autorelease();
        popup->initWithPictures(panel, exit, exitPressed, kExitPosition);
        return popup;
    }

    void addActions() override {
        PopupLayer::addActions();
        ++addActionsCalls;
    }
    // Counts first and calls the base second, because leaving the parent may drop the last
    // reference and destroy this object; touching a member after that would be invalid.
    void removeFromParentAndCleanup(bool cleanup) override {
        ++removals;
        PopupLayer::removeFromParentAndCleanup(cleanup);
    }

    // The exit button's centre in the panel's own coordinates.
    static constexpr engine::Vec2 kExitPosition{190.0f, 90.0f};
    int addActionsCalls = 0;
    int removals = 0;
};

// Design 320 x 480 on a 320 x 480 frame; the 200 x 100 panel is centred at (160, 240), so it
// spans x 60..260 and y 190..290, and the exit button sits at (250, 280).
constexpr engine::Vec2 kCentre{160.0f, 240.0f};
constexpr engine::Vec2 kInsidePanel{100.0f, 230.0f};
constexpr engine::Vec2 kOutsidePanel{20.0f, 30.0f};
// The panel's lower-left corner (60, 190) plus kExitPosition (190, 90). The point is on the panel
// too, so a touch here closes the popup through the button and not as a touch outside.
constexpr engine::Vec2 kExitButton{250.0f, 280.0f};
constexpr int kFramesOfAnimation = 6;  // 0.1 s at 60 frames a second

class PopupLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::HeadlessEngine::Options options;
        options.frame = {320.0f, 480.0f};
        options.design = {320.0f, 480.0f};
        options.writablePath = m_dir.path();
        m_engine = std::make_unique<testsupport::HeadlessEngine>(options);
        m_panel = m_dir.file("panel.png");
        m_exit = m_dir.file("exit.png");
        m_exitPressed = m_dir.file("exit-pressed.png");
        ASSERT_TRUE(
            testsupport::HeadlessEngine::writeSolidPng(m_panel, 200, 100, {40, 80, 160, 255}));
        ASSERT_TRUE(testsupport::HeadlessEngine::writeSolidPng(m_exit, 20, 20, {200, 30, 30, 255}));
        ASSERT_TRUE(
            testsupport::HeadlessEngine::writeSolidPng(m_exitPressed, 20, 20, {30, 200, 30, 255}));

        m_scene = engine::Scene::create();
        // Beneath the popup: a plain touch listener and a full-screen button.
        engine::Layer* beneath = engine::Layer::create();
        beneath->addChild(engine::LayerColor::create(engine::Color4B::WHITE));
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++m_touchesBeneath;
            return true;
        };
        beneath->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, beneath);
        engine::MenuItem* button =
            engine::MenuItem::create([this](engine::Ref*) { ++m_pressesBeneath; });
        // As large as the design area, so that a tap anywhere would press it if the popup let the
        // touch through.
        button->setContentSize({320.0f, 480.0f});
        button->setPosition(kCentre);
        engine::Menu* menu = engine::Menu::createWithItem(button);
        beneath->addChild(menu);
        m_scene->addChild(beneath);
        m_engine->run(m_scene);
    }

    // Gives back the reference taken in open() while the engine still exists. m_popup is null in a
    // test that keeps no popup, and also when SetUp() stopped early.
    void TearDown() override {
        if (m_popup != nullptr) {
            m_popup->release();
        }
        m_engine.reset();
    }

    // Opens a popup over the scene; the test keeps a reference so it can look at it after
    // the popup has removed itself.
    ProbePopup* open(const std::string& panel, const std::string& exit,
                     const std::string& exitPressed) {
        m_popup = ProbePopup::create(panel, exit, exitPressed);
        // The next open() overwrites m_popup without releasing it, so a test that opens several
        // popups must release the earlier one first.
        m_popup->retain();
        m_scene->addChild(m_popup, 10);
        m_popup->setBackgroundPosition(kCentre);
        return m_popup;
    }

    // Six frames end the opening; the two extra ones keep a rounding of the frame time from
    // leaving it just short.
    ProbePopup* openFully() {
        ProbePopup* popup = open(m_panel, m_exit, m_exitPressed);
        m_engine->step(kFramesOfAnimation + 2);
        return popup;
    }

    bool isOpen() const { return m_popup->getParent() == m_scene; }

    // Declared before the engine and so destroyed after it: the pictures and the engine's writable
    // path lie in this folder.
    testsupport::TempDir m_dir;
    std::unique_ptr<testsupport::HeadlessEngine> m_engine;
    engine::Scene* m_scene = nullptr;
    ProbePopup* m_popup = nullptr;
    std::string m_panel;
    std::string m_exit;
    std::string m_exitPressed;
    int m_touchesBeneath = 0;
    int m_pressesBeneath = 0;
};

TEST_F(PopupLayerTest, TouchInsideKeepsItOpenAndTouchOutsideClosesItWithinATenthOfASecond) {
    openFully();

    m_engine->tap(kInsidePanel);
    // Five times the length of a closing, so one started by the inside tap would have ended by
    // now.
    m_engine->step(30);
    EXPECT_TRUE(isOpen());

    m_engine->tap(kOutsidePanel);
    // Four frames are too few for the six-frame closing, and 4 + 3 = 7 are enough, which brackets
    // its length.
    m_engine->step(kFramesOfAnimation - 2);
    EXPECT_TRUE(isOpen()) << "closing takes its 0.1 s";
    m_engine->step(3);
    EXPECT_EQ(m_popup->getParent(), nullptr);
    EXPECT_EQ(m_popup->removals, 1);
}

TEST_F(PopupLayerTest, NothingBeneathReceivesTouchesWhileItIsPresent) {
    ProbePopup* popup = open(m_panel, m_exit, m_exitPressed);
    m_engine->tap(kInsidePanel);  // during the opening
    m_engine->step(kFramesOfAnimation + 2);
    m_engine->tap(kInsidePanel);
    m_engine->tap(kCentre);
    m_engine->tap(kOutsidePanel);  // starts the closing; the popup still covers the screen
    m_engine->tap(kOutsidePanel);
    EXPECT_EQ(m_touchesBeneath, 0);
    EXPECT_EQ(m_pressesBeneath, 0);

    m_engine->step(kFramesOfAnimation + 2);
    ASSERT_EQ(popup->getParent(), nullptr);
    // This tap shows that the things beneath can be hit at all; without it, the zeros above would
    // prove little. The sum leaves open whether the listener or the button takes the touch.
    m_engine->tap(kCentre);
    EXPECT_EQ(m_touchesBeneath + m_pressesBeneath, 1)
        << "once the popup is gone, touches reach beneath";
}

TEST_F(PopupLayerTest, OpensFromThreeQuartersAndRunsAddActionsOnceWhenTheOpeningEnds) {
    // Does by hand what open() does, so that the count can be read before the popup is added to
    // the scene.
    ProbePopup* popup = ProbePopup::create(m_panel, m_exit, m_exitPressed);
    EXPECT_EQ(popup->addActionsCalls, 0) << "not during construction";
    m_popup = popup;
    m_popup->retain();
    m_scene->addChild(popup, 10);
    popup->setBackgroundPosition(kCentre);

    engine::Sprite* panel = popup->getBackgroundSprite();
    EXPECT_FLOAT_EQ(panel->getScale(), 0.75f);
    EXPECT_EQ(panel->getOpacity(), 150);

    // After 4 of 6 frames the panel is still growing; 3 more make 7, just past the end.
    m_engine->step(kFramesOfAnimation - 2);
    EXPECT_EQ(popup->addActionsCalls, 0);
    EXPECT_LT(panel->getScale(), 1.0f);

    m_engine->step(3);
    EXPECT_EQ(popup->addActionsCalls, 1);
    EXPECT_FLOAT_EQ(panel->getScale(), 1.0f);
    EXPECT_EQ(panel->getOpacity(), 255);

    m_engine->step(60);
    EXPECT_EQ(popup->addActionsCalls, 1);
}

TEST_F(PopupLayerTest, ASecondCloseDuringTheClosingRemovesItOnce) {
    struct Case {
        const char* name;
        engine::Vec2 first;
        engine::Vec2 second;
    };
    const std::vector<Case> cases = {
        {"outside twice", kOutsidePanel, kOutsidePanel},
        {"exit button, then outside", kExitButton, kOutsidePanel},
        {"outside, then exit button", kOutsidePanel, kExitButton},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the reference to the previous case's popup before openFully() replaces m_popup.
        // TearDown() releases only the last one.
        if (m_popup != nullptr) {
            m_popup->release();
        }
        ProbePopup* popup = openFully();
        m_engine->tap(c.first);
        // Only two of the six closing frames, so the second touch falls while the first closing is
        // still running.
        m_engine->step(2);
        m_engine->tap(c.second);
        // Long enough for a second closing to end as well: if it were not stopped, it would remove
        // the popup again and removals would be 2.
        m_engine->step(30);
        EXPECT_EQ(popup->getParent(), nullptr);
        EXPECT_EQ(popup->removals, 1);
        EXPECT_EQ(popup->getBackgroundSprite()->getNumberOfRunningActions(), 0u)
            << "the removal's clean-up stopped the second closing";
    }
}

TEST_F(PopupLayerTest, ExitButtonPicturesAndTheMenuThatHoldsThem) {
    struct Case {
        const char* name;
        std::string exit;
        std::string exitPressed;
        bool hasButton;
        // The picture expected for the pressed state; without a pressed picture it is the normal
        // one again.
        std::string selectedPicture;
    };
    const std::vector<Case> cases = {
        {"no exit picture", "", "", false, ""},
        {"no pressed picture", m_exit, "", true, m_exit},
        {"both pictures", m_exit, m_exitPressed, true, m_exitPressed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This popup is neither retained nor added to the scene and lives only by its autorelease,
        // so the loop must not step the engine while it still uses it.
        ProbePopup* popup = ProbePopup::create(m_panel, c.exit, c.exitPressed);
        engine::Menu* menu = popup->getPopupMenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->getParent(), popup->getBackgroundSprite()) << "the menu is on the panel";
        EXPECT_EQ(menu->getPosition(), engine::Vec2::ZERO);
        EXPECT_EQ(menu->getAnchorPoint(), engine::Vec2::ZERO);
        ASSERT_EQ(menu->getChildrenCount(), c.hasButton ? 1u : 0u);
        if (!c.hasButton) {
            continue;
        }
        auto* button = dynamic_cast<engine::MenuItemSprite*>(menu->getChildren()[0]);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getPosition(), ProbePopup::kExitPosition);
        auto* normal = dynamic_cast<engine::Sprite*>(button->getNormalImage());
        auto* selected = dynamic_cast<engine::Sprite*>(button->getSelectedImage());
        ASSERT_NE(normal, nullptr);
        ASSERT_NE(selected, nullptr);
        EXPECT_EQ(normal->getTexture()->getPath(), m_exit);
        EXPECT_EQ(selected->getTexture()->getPath(), c.selectedPicture);
    }
}

TEST_F(PopupLayerTest, AnEmptyPanelHoldsNoTouchSoAnyTouchClosesIt) {
    // The file missing.png is never written, so a picture that cannot be loaded must behave like
    // no picture at all.
    for (const std::string& panel : {std::string(), m_dir.file("missing.png")}) {
        SCOPED_TRACE(panel.empty() ? "no panel picture" : "missing panel picture");
        if (m_popup != nullptr) {
            m_popup->release();
        }
        ProbePopup* popup = open(panel, "", "");
        m_engine->step(kFramesOfAnimation + 2);
        EXPECT_EQ(popup->getBackgroundSprite()->getTextureRect().size, engine::Size::ZERO);
        m_engine->tap(kCentre);  // where the panel would be
        m_engine->step(kFramesOfAnimation + 2);
        EXPECT_EQ(popup->getParent(), nullptr);
    }
    EXPECT_EQ(m_touchesBeneath + m_pressesBeneath, 0);
}

TEST_F(PopupLayerTest, DimsTheWholeVisibleAreaAroundItsPanel) {
    // Establishes that the scene is white before the popup opens, which the sum for the dimmed
    // corners relies on.
    EXPECT_EQ(m_engine->pixelAt({1.0f, 1.0f}), engine::Color4B::WHITE);
    openFully();
    // Black at opacity 150 over white leaves 255 - 150 = 105 in every corner.
    for (const engine::Vec2& point : {engine::Vec2{1.0f, 1.0f}, engine::Vec2{318.0f, 478.0f},
                                      engine::Vec2{1.0f, 478.0f}, engine::Vec2{318.0f, 1.0f}}) {
        const engine::Color4B pixel = m_engine->pixelAt(point);
        EXPECT_NEAR(pixel.r, 105, 3) << point.x << ", " << point.y;
        EXPECT_NEAR(pixel.b, 105, 3) << point.x << ", " << point.y;
    }
    // The panel is not dimmed: the picture's own red 40 and blue 160 show once the opening has
    // brought it to full opacity.
    const engine::Color4B panel = m_engine->pixelAt(kInsidePanel);
    EXPECT_NEAR(panel.r, 40, 3);
    EXPECT_NEAR(panel.b, 160, 3);
}

}  // namespace
