/*
 * Turns single touches into presses of the menu's child items. The touch listener picks an item
 * when a touch begins, holds it in m_pressedItem, follows the touch on and off it, and activates
 * it if the touch ends there. m_trackingTouch marks a claimed touch and can stay true after the
 * pressed item has been removed. press() makes the same calls on an item without a touch.
 */
#include "engine/scene/Menu.h"

#include "engine/base/NullTerminatedList.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/scene/MenuItem.h"

namespace engine {
namespace {

// A node's own flag says nothing about its ancestors, so the walk goes up to the root: one hidden
// ancestor hides the node.
bool isShownOnScreen(const Node* node) {
    for (; node != nullptr; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return true;
}

// The touch is brought into the item's own coordinates, so the test allows for the positions and
// scales of the item and its ancestors.
bool touchIsOn(const MenuItem* item, const Touch* touch) {
    const Vec2 local = item->convertTouchToNodeSpace(touch);
    return Rect(Vec2::ZERO, item->getContentSize()).containsPoint(local);
}

}  // namespace

Menu* Menu::create() {
    return createWithArray({});
}

Menu* Menu::create(MenuItem* item, ...) {
    va_list args;
    va_start(args, item);
    const std::vector<MenuItem*> items = collectUntilNull(item, args);
    va_end(args);
    return createWithArray(items);
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu();
    return autoreleasedIfInitialised(menu, menu->initWithArray(items));
}

Menu* Menu::createWithItem(MenuItem* item) {
    return createWithArray({item});
}

Menu::~Menu() {
    if (m_pressedItem != nullptr) {
        m_pressedItem->release();
    }
}

bool Menu::init() {
    return initWithArray({});
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) {
        return false;
    }
    // Later items get a higher z-order and so lie in front. A null is skipped without using up a
    // number: {a, null, b} gives a 0 and b 1.
    int z = 0;
    for (MenuItem* item : items) {
        if (item != nullptr) {
            addChild(item, z++);
        }
    }
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch, Event*) {
        // One touch at a time: a second finger is left unclaimed while the first is being
        // followed.
        if (m_trackingTouch || !m_enabled || !isShownOnScreen(this)) {
            return false;
        }
        MenuItem* item = itemForTouch(touch);
        if (item == nullptr) {
            return false;
        }
        // This reference keeps m_pressedItem valid while the touch lasts. Whichever path clears
        // the pointer (end, cancel, removal, exit, destruction) must release it exactly once.
        item->retain();
        m_pressedItem = item;
        m_trackingTouch = true;
        item->selected();
        return true;
    };
    listener->onTouchMoved = [this](Touch* touch, Event*) {
        if (!m_trackingTouch || m_pressedItem == nullptr) {
            return;
        }
        const bool on = touchIsOn(m_pressedItem, touch);
        if (on && !m_pressedItem->isSelected()) {
            m_pressedItem->selected();
        } else if (!on && m_pressedItem->isSelected()) {
            m_pressedItem->unselected();
        }
    };
    listener->onTouchEnded = [this](Touch* touch, Event*) {
        if (!m_trackingTouch) {
            return;
        }
        MenuItem* item = m_pressedItem;
        // The state is cleared before the call-back runs, so a call-back that removes the item or
        // calls press() finds no touch in progress and causes no second release.
        m_pressedItem = nullptr;
        m_trackingTouch = false;
        if (item == nullptr) {
            return;
        }
        item->unselected();
        // Only a touch that ends on the item it began on presses it.
        if (item->getParent() == this && item->isEnabled() && touchIsOn(item, touch)) {
            // The call-back may drop the last outside reference to the menu. After the matching
            // release() only the local item is used, no member.
            retain();
            item->activate();
            release();
        }
        item->release();
    };
    listener->onTouchCancelled = [this](Touch*, Event*) {
        if (m_pressedItem != nullptr) {
            m_pressedItem->unselected();
            m_pressedItem->release();
            m_pressedItem = nullptr;
        }
        m_trackingTouch = false;
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    m_listener = listener;
    return true;
}

bool Menu::press(MenuItem* item) {
    if (item == nullptr || item->getParent() != this || m_trackingTouch || !m_enabled ||
        !isShownOnScreen(item) || !item->isEnabled()) {
        return false;
    }
    // What a touch that begins and ends on the item within one frame does, in its order; the
    // call-back may remove the item or the menu.
    retain();
    item->retain();
    item->selected();
    item->unselected();
    item->activate();
    item->release();
    release();
    return true;
}

// Hidden and disabled items are passed over, so an item behind one can still take the touch. Null
// when nothing is hit.
MenuItem* Menu::itemForTouch(const Touch* touch) const {
    const auto& children = getChildren();
    // Front-most first: the reverse of drawing order.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item != nullptr && item->isVisible() && item->isEnabled() && touchIsOn(item, touch)) {
            return item;
        }
    }
    return nullptr;
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    // Starting at -padding leaves gaps only between items. Two items 40 high with padding 10 give
    // 90; in a menu 320 high the top edge is 205, and the centres fall at 185 and 135. The placing
    // assumes items anchored at their middle.
    float height = -padding;
    for (Node* child : getChildren()) {
        height += child->getContentSize().height * child->getScaleY() + padding;
    }
    const Size& size = getContentSize();
    float y = size.height * 0.5f + height * 0.5f;
    for (Node* child : getChildren()) {
        const float childHeight = child->getContentSize().height * child->getScaleY();
        child->setPosition(size.width * 0.5f, y - childHeight * 0.5f);
        y -= childHeight + padding;
    }
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    float width = -padding;
    for (Node* child : getChildren()) {
        width += child->getContentSize().width * child->getScaleX() + padding;
    }
    const Size& size = getContentSize();
    // The left edge of the row: items 100 and 60 wide with padding 20 span 180, so in a menu 480
    // wide it is 150 and the centres are 200 and 300.
    float x = size.width * 0.5f - width * 0.5f;
    for (Node* child : getChildren()) {
        const float childWidth = child->getContentSize().width * child->getScaleX();
        child->setPosition(x + childWidth * 0.5f, size.height * 0.5f);
        x += childWidth + padding;
    }
}

void Menu::removeChild(Node* child, bool cleanup) {
    // m_trackingTouch stays true, as the touch is still claimed; its end then finds no item and
    // only clears the flag.
    if (child != nullptr && child == m_pressedItem) {
        m_pressedItem->unselected();
        m_pressedItem->release();
        m_pressedItem = nullptr;
    }
    Layer::removeChild(child, cleanup);
}

void Menu::onExit() {
    // Forgetting the touch here means that a later end of it activates nothing, and that the menu
    // can take a new touch once it enters again.
    if (m_pressedItem != nullptr) {
        m_pressedItem->unselected();
        m_pressedItem->release();
        m_pressedItem = nullptr;
    }
    m_trackingTouch = false;
    Layer::onExit();
}

}  // namespace engine
