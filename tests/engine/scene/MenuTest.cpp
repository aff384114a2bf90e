/*
 * Drives a menu with simulated touches and direct press() calls in a headless engine, then checks
 * which item calls back, how often, and which of its images shows. The Menus fixture puts one menu
 * in a running scene, and button() adds an item that counts into an int owned by the test. Touch
 * points use the units of node positions, so a touch at an item's position lands on its centre.
 */
#include "engine/scene/Menu.h"

#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/MenuItemToggle.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

using namespace engine;

namespace {

Sprite* box(float width, float height) {
    Sprite* sprite = Sprite::create();
    sprite->setTextureRect(Rect(0.0f, 0.0f, width, height));
    return sprite;
}

class Menus : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        engine.run(scene);
        menu = Menu::create();
        scene->addChild(menu, 99);
    }

    /// A 100 × 50 button centred at (200, 300).
    MenuItemSprite* button(int* presses) {
        Sprite* selectedImage = box(100.0f, 50.0f);
        selectedImage->setScale(0.975f);
        auto* item = MenuItemSprite::create(box(100.0f, 50.0f), selectedImage,
                                            [presses](Ref*) { ++*presses; });
        item->setPosition(200.0f, 300.0f);
        menu->addChild(item, 1, 7);
        return item;
    }

    testsupport::HeadlessEngine engine{{720.0f, 1280.0f}, {375.0f, 667.0f}};
    Scene* scene = nullptr;
    Menu* menu = nullptr;
};

struct PressCase {
    const char* name;
    std::vector<Vec2> path;  // began, moves..., ended
    bool enabled;
    int presses;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PressCase; a failure then shows the case's name instead of raw bytes.
void PrintTo(const PressCase& c, std::ostream* os) {
    *os << c.name;
}

class MenuPress : public Menus, public ::testing::WithParamInterface<PressCase> {};

TEST_P(MenuPress, ACallBackOnlyWhenTheTouchEndsOnTheItemItBeganOn) {
    const PressCase& c = GetParam();
    int presses = 0;
    MenuItemSprite* item = button(&presses);
    item->setEnabled(c.enabled);
    engine.touchBegan(c.path.front());
    // Only the points between the first and the last are moves: four points give moves 1 and 2,
    // two give none. The path needs at least one point for front() and back().
    for (size_t i = 1; i + 1 < c.path.size(); ++i) {
        engine.touchMoved(c.path[i]);
    }
    engine.touchEnded(c.path.back());
    engine.step();
    EXPECT_EQ(presses, c.presses);
    EXPECT_FALSE(item->isSelected());
}

// The button covers x 150 to 250 and y 275 to 325, so (240, 320) is still on it while (200, 400)
// is 75 past its edge. OffAndBackOn leaves the item and still presses it: the ends of the path
// count, not the way between.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuPress,
    ::testing::Values(
        PressCase{"InsideInside", {{200, 300}, {240, 320}}, true, 1},
        PressCase{"InsideOutside", {{200, 300}, {200, 400}}, true, 0},
        PressCase{"OffAndBackOn", {{200, 300}, {200, 400}, {210, 300}, {210, 300}}, true, 1},
        PressCase{"BeganOutside", {{200, 400}, {200, 300}}, true, 0},
        PressCase{"Disabled", {{200, 300}, {200, 300}}, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Menus, TheSelectedImageShowsOnlyWhileTheTouchIsOnTheItem) {
    int presses = 0;
    MenuItemSprite* item = button(&presses);
    engine.touchBegan({200.0f, 300.0f});
    engine.step();
    EXPECT_TRUE(item->getSelectedImage()->isVisible());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    engine.touchMoved({200.0f, 500.0f});
    engine.step();
    EXPECT_FALSE(item->getSelectedImage()->isVisible());
    EXPECT_TRUE(item->getNormalImage()->isVisible());
    engine.touchEnded({200.0f, 500.0f});
    engine.step();
    EXPECT_EQ(presses, 0);
}

TEST_F(Menus, ItemsAreHitInTheirOwnScaledCoordinates) {
    int presses = 0;
    MenuItemSprite* item = button(&presses);
    item->setScale(2.0f);  // now 200 × 100 round (200, 300)
    // 110 is 90 from the centre, or 45 in the item's own units at scale 2, within its half width
    // of 50; unscaled, the item would begin at 150. The tap at 90 is 55 units out, so the count
    // stays at 1.
    engine.tap({110.0f, 300.0f});
    EXPECT_EQ(presses, 1);
    engine.tap({90.0f, 300.0f});
    EXPECT_EQ(presses, 1);
}

TEST_F(Menus, ATouchThatBeginsOnAnItemIsNotSeenBehindTheMenu) {
    int presses = 0;
    button(&presses);
    int behind = 0;
    // The menu, at z-order 99, is in front of the scene this listener hangs on, so it is offered a
    // touch first. If it let the button's tap through, `behind` would reach 2.
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&behind](Touch*, Event*) {
        ++behind;
        return true;
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                          scene);
    engine.tap({200.0f, 300.0f});
    engine.tap({10.0f, 10.0f});
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(behind, 1) << "only the touch that missed every item goes on";
}

// A key that means a button presses it as a finger's tap does: the call-back once, the
// item released after; and only where a tap could press it.
TEST_F(Menus, PressDoesWhatATapDoesAndOnlyWhereATapCould) {
    int presses = 0;
    MenuItemSprite* item = button(&presses);
    std::vector<bool> selectedAtCallBack;
    item->setCallback([&](Ref*) {
        ++presses;
        selectedAtCallBack.push_back(item->isSelected());
    });
    EXPECT_TRUE(menu->press(item));
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(selectedAtCallBack, std::vector<bool>{false}) << "released before, as a tap is";
    EXPECT_FALSE(item->isSelected());

    // One condition is broken at a time and put back before the next, so each refusal has a single
    // cause.
    item->setEnabled(false);
    EXPECT_FALSE(menu->press(item)) << "disabled";
    item->setEnabled(true);
    item->setVisible(false);
    EXPECT_FALSE(menu->press(item)) << "hidden";
    item->setVisible(true);
    menu->setEnabled(false);
    EXPECT_FALSE(menu->press(item)) << "the menu disabled";
    menu->setEnabled(true);
    Menu* other = Menu::create();
    scene->addChild(other);
    EXPECT_FALSE(other->press(item)) << "another menu's item";
    EXPECT_FALSE(menu->press(nullptr));
    // The press() call above made one press and this finger makes the second when it lifts on the
    // item; the refused calls add none.
    engine.touchBegan({200.0f, 300.0f});
    engine.step();
    EXPECT_FALSE(menu->press(item)) << "a finger holds the menu";
    engine.touchEnded({200.0f, 300.0f});
    engine.step();
    EXPECT_EQ(presses, 2) << "the finger's own press";
}

TEST_F(Menus, ToggleMovesToItsNextIndexBeforeItsCallBack) {
    std::vector<unsigned int> seen;
    int subItemCalls = 0;
    auto* off =
        MenuItemSprite::create(box(40.0f, 40.0f), box(40.0f, 40.0f), [&](Ref*) { ++subItemCalls; });
    auto* on =
        MenuItemSprite::create(box(40.0f, 40.0f), box(40.0f, 40.0f), [&](Ref*) { ++subItemCalls; });
    off->setColor(Color3B(166, 166, 166));
    auto* toggle = MenuItemToggle::createWithCallback(
        [&seen](Ref* sender) {
            seen.push_back(static_cast<MenuItemToggle*>(sender)->getSelectedIndex());
        },
        off, on, nullptr);
    // Setting the index calls nothing back: `seen` holds the taps' entries alone. From 1 the three
    // taps go to 0, 1 and 0, wrapping after the second item, so `off`, at index 0, ends up
    // selected.
    toggle->setSelectedIndex(1);
    toggle->setPosition(100.0f, 100.0f);
    menu->addChild(toggle, 1, 3);
    for (int i = 0; i < 3; ++i) {
        engine.tap({100.0f, 100.0f});
    }
    EXPECT_EQ(seen, (std::vector<unsigned int>{0, 1, 0}));
    EXPECT_EQ(subItemCalls, 0);
    EXPECT_EQ(toggle->getSelectedItem(), off);
    EXPECT_EQ(off->getNormalImage()->getDisplayedColor(), Color3B(166, 166, 166))
        << "the tint reaches the image";
}

TEST_F(Menus, ACallBackMayRemoveItsOwnMenu) {
    // The menu leaves the scene while the tap that called back is still being handled. The
    // fixture's `menu` is a plain pointer that holds no reference, so it must not be used after
    // the tap.
    auto* item = MenuItemSprite::create(box(50.0f, 50.0f), box(50.0f, 50.0f),
                                        [this](Ref*) { menu->removeFromParent(); });
    item->setPosition(100.0f, 100.0f);
    menu->addChild(item);
    engine.tap({100.0f, 100.0f});
    engine.step(2);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

}  // namespace
