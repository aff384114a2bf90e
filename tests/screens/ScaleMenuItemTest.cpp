/*
 * Checks a menu button that uses one picture for both faces and draws the pressed one smaller.
 * Face and overlay scales are read straight from a created item, while touches need the item
 * inside a menu in a running scene. Callbacks write into local vectors, so the tests can tell how
 * often a call came, from whom, and in what state.
 */
#include "screens/ScaleMenuItem.h"

#include "engine/base/InputEvent.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemToggle.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "screens/Stage.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Kind = engine::InputEvent::Kind;

class ScaleMenuItemTest : public ::testing::Test {
protected:
    // The pictures have to exist before an item is created from them. A failed assertion here
    // makes the framework skip the test body.
    void SetUp() override {
        ASSERT_TRUE(m_stage.isReady());
        ASSERT_TRUE(m_stage.writePicture("button.png", 80, 40));
        ASSERT_TRUE(m_stage.writePicture("icon.png", 20, 10));
    }

    /// Runs a scene whose menu holds `item` at (160, 240).
    void runWithItem(engine::MenuItem* item) {
        // Touches reach the item through the menu, and the menu through the running scene, so the
        // whole chain is built. Centred on (160, 240), the 80 × 40 button covers x from 120 to 200
        // and y from 220 to 260.
        engine::Menu* menu = engine::Menu::create();
        menu->addChild(item);
        item->setPosition(160, 240);
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(menu);
        m_stage.run(scene);
    }

    Stage m_stage{engine::Size(320, 480), engine::Size(320, 480)};
};

TEST_F(ScaleMenuItemTest, ThePressedFaceIsThePictureShrunkByThePressScale) {
    ScaleMenuItem* item = ScaleMenuItem::create("button.png", 0.975f);
    ASSERT_NE(item, nullptr);
    auto* normal = dynamic_cast<engine::Sprite*>(item->getNormalImage());
    auto* selected = dynamic_cast<engine::Sprite*>(item->getSelectedImage());
    ASSERT_NE(normal, nullptr);
    ASSERT_NE(selected, nullptr);
    // The faces must be two nodes, as each has its own scale and visibility, but the picture
    // behind them is loaded into one shared texture.
    EXPECT_NE(normal, selected);
    EXPECT_EQ(normal->getTexture(), selected->getTexture()) << "one picture for both faces";
    EXPECT_FLOAT_EQ(normal->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(selected->getScale(), 0.975f);
    EXPECT_EQ(item->getDisabledImage(), nullptr);
    EXPECT_EQ(item->getContentSize(), engine::Size(80, 40));
    EXPECT_FLOAT_EQ(item->getPressScale(), 0.975f);
}

TEST_F(ScaleMenuItemTest, APressShowsTheShrunkFaceAndAReleaseOnTheItemCallsOnce) {
    std::vector<engine::Ref*> senders;
    ScaleMenuItem* item = ScaleMenuItem::create(
        "button.png", [&senders](engine::Ref* sender) { senders.push_back(sender); }, 0.975f);
    runWithItem(item);

    // The point is 10 right and 5 up from the button's middle, well inside it, so this is not a
    // test of the exact edge.
    m_stage.touch(Kind::TouchBegan, {170, 245});
    m_stage.step();
    EXPECT_TRUE(item->getSelectedImage()->isVisible());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    EXPECT_TRUE(senders.empty()) << "nothing is called before the finger lifts";

    m_stage.touch(Kind::TouchEnded, {170, 245});
    m_stage.step();
    ASSERT_EQ(senders.size(), 1u);
    EXPECT_EQ(senders[0], item);
    EXPECT_TRUE(item->getNormalImage()->isVisible());
    EXPECT_FALSE(item->getSelectedImage()->isVisible());

    // A press that ends off the button calls nothing.
    m_stage.touch(Kind::TouchBegan, {170, 245});
    m_stage.touch(Kind::TouchMoved, {10, 10});
    m_stage.touch(Kind::TouchEnded, {10, 10});
    m_stage.step();
    // Still the one call from the first press: sliding off to (10, 10) before lifting cancels the
    // second.
    EXPECT_EQ(senders.size(), 1u);
}

TEST_F(ScaleMenuItemTest, WithoutACallBackTheItemDoesNothingButAToggleOfTwoStillSwitches) {
    ScaleMenuItem* lone = ScaleMenuItem::create("button.png", 0.975f);
    runWithItem(lone);
    m_stage.tap({160, 240});  // must simply do nothing

    std::vector<unsigned int> seen;
    // The variable is declared before the toggle is made because the callback captures it by
    // reference and needs the finished pointer. It is read only at tap time, when the assignment
    // has long been done.
    engine::MenuItemToggle* toggle = nullptr;
    toggle = engine::MenuItemToggle::createWithCallback(
        [&seen, &toggle](engine::Ref*) { seen.push_back(toggle->getSelectedIndex()); },
        std::vector<engine::MenuItem*>{ScaleMenuItem::create("button.png", 0.975f),
                                       ScaleMenuItem::create("button.png", 0.975f)});
    ASSERT_NE(toggle, nullptr);
    runWithItem(toggle);
    m_stage.tap({160, 240});
    m_stage.tap({160, 240});
    // The callback sees the index after the switch: starting from 0, the first tap records 1 and
    // the second goes back to 0. So a toggle works even though its two faces have no callback of
    // their own.
    EXPECT_EQ(seen, (std::vector<unsigned int>{1, 0}));
}

TEST_F(ScaleMenuItemTest, AnOverlayIsCentredOnBothFacesAndShrunkOnceMoreWhenPressed) {
    ScaleMenuItem* item = ScaleMenuItem::create("button.png", 0.975f);
    item->addChild("icon.png");

    const engine::Node* normal = item->getNormalImage();
    const engine::Node* selected = item->getSelectedImage();
    ASSERT_EQ(normal->getChildrenCount(), 1u);
    ASSERT_EQ(selected->getChildrenCount(), 1u);
    const engine::Node* onNormal = normal->getChildren().front();
    const engine::Node* onSelected = selected->getChildren().front();

    EXPECT_EQ(onNormal->getContentSize(), engine::Size(20, 10));
    // Half of the 80 × 40 face. The position is the same on the pressed face because it is counted
    // in that face's own unscaled coordinates.
    EXPECT_EQ(onNormal->getPosition(), engine::Vec2(40, 20));
    EXPECT_FLOAT_EQ(onNormal->getScale(), 1.0f);
    EXPECT_EQ(onSelected->getPosition(), engine::Vec2(40, 20));
    EXPECT_FLOAT_EQ(onSelected->getScale(), 0.975f);
    // The pressed overlay is shrunk twice, by its own scale and by its parent's: 0.975 × 0.975 =
    // 0.950625. A 20-point icon is therefore drawn about 19 points wide. The tolerance allows for
    // the rounding of the float product.
    EXPECT_NEAR(onSelected->getScale() * selected->getScale(), 0.950625f, 1e-6f);
}

}  // namespace
