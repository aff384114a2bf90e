/*
 * Cycles through a list of sub-items, one of which at a time is the toggle's child. The list holds
 * its own reference to each sub-item, because those not shown have no parent here to keep them
 * alive. setSelectedIndex() does the swapping; m_hasShown tells it whether m_selectedIndex already
 * stands for a sub-item on show. Pressed and enabled states are passed on to the sub-items.
 */
#include "engine/scene/MenuItemToggle.h"

#include "engine/base/Log.h"
#include "engine/base/NullTerminatedList.h"

namespace engine {

MenuItemToggle* MenuItemToggle::createWithCallback(const MenuCallback& callback, MenuItem* item,
                                                   ...) {
    va_list args;
    va_start(args, item);
    const std::vector<MenuItem*> items = collectUntilNull(item, args);
    va_end(args);
    return createWithCallback(callback, items);
}

MenuItemToggle* MenuItemToggle::createWithCallback(const MenuCallback& callback,
                                                   const std::vector<MenuItem*>& items) {
    auto* toggle = new MenuItemToggle();
    return autoreleasedIfInitialised(toggle, toggle->initWithCallback(callback, items));
}

MenuItemToggle* MenuItemToggle::create(MenuItem* item) {
    std::vector<MenuItem*> items;
    // A null gives an empty toggle here, whereas a null inside the list would make initialisation
    // fail.
    if (item != nullptr) {
        items.push_back(item);
    }
    return createWithCallback(nullptr, items);
}

MenuItemToggle::~MenuItemToggle() {
    for (MenuItem* item : m_subItems) {
        item->release();
    }
}

bool MenuItemToggle::initWithCallback(const MenuCallback& callback,
                                      const std::vector<MenuItem*>& items) {
    if (!MenuItem::initWithCallback(callback)) {
        return false;
    }
    // The whole list is checked before the first item is added, so a refused list leaves no
    // sub-item retained.
    for (MenuItem* item : items) {
        if (item == nullptr) {
            logWarning("MenuItemToggle: a null sub-item");
            return false;
        }
    }
    for (MenuItem* item : items) {
        addSubItem(item);
    }
    m_selectedIndex = 0;
    // Clearing the flag gets index 0 past the early return for an unchanged index. With no
    // sub-items the call does nothing.
    m_hasShown = false;
    setSelectedIndex(0);
    return true;
}

void MenuItemToggle::addSubItem(MenuItem* item) {
    if (item == nullptr) {
        return;
    }
    item->retain();
    m_subItems.push_back(item);
    // The first sub-item is shown at once; later ones wait for their index to be chosen.
    if (m_subItems.size() == 1) {
        m_hasShown = false;
        setSelectedIndex(0);
    }
}

void MenuItemToggle::setSelectedIndex(unsigned int index) {
    if (index >= m_subItems.size()) {
        return;
    }
    if (m_hasShown && index == m_selectedIndex) {
        return;
    }
    // Only the chosen sub-item is a child, so only it is drawn and sized.
    if (m_hasShown && m_selectedIndex < m_subItems.size()) {
        MenuItem* current = m_subItems[m_selectedIndex];
        // Removed without cleanup, so the sub-item's actions and timers are paused, not lost, and
        // go on when it is shown again.
        if (current->getParent() == this) {
            removeChild(current, false);
        }
    }
    m_selectedIndex = index;
    m_hasShown = true;
    MenuItem* item = m_subItems[index];
    // addChild() refuses a node that has a parent. The list's reference keeps the item alive
    // between the two calls.
    if (item->getParent() != nullptr) {
        item->removeFromParentAndCleanup(false);
    }
    addChild(item);
    const Size& size = item->getContentSize();
    setContentSize(size);
    item->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    item->setPosition(size.width * 0.5f, size.height * 0.5f);
}

MenuItem* MenuItemToggle::getSelectedItem() const {
    return m_selectedIndex < m_subItems.size() ? m_subItems[m_selectedIndex] : nullptr;
}

void MenuItemToggle::activate() {
    // The base class tests this too, but only after the index would have moved.
    if (!isEnabled()) {
        return;
    }
    // Next state first: the call-back reads the index the player has just chosen.
    if (!m_subItems.empty()) {
        // With three sub-items index 2 goes to (2 + 1) % 3 = 0. With a single one the index stays
        // 0 and the call-back still runs.
        setSelectedIndex((m_selectedIndex + 1) % static_cast<unsigned int>(m_subItems.size()));
    }
    MenuItem::activate();
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    if (MenuItem* item = getSelectedItem()) {
        item->selected();
    }
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    // All are reset, not just the one shown, so that a sub-item swapped out while pressed does not
    // come back looking pressed.
    for (MenuItem* item : m_subItems) {
        item->unselected();
    }
}

void MenuItemToggle::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    for (MenuItem* item : m_subItems) {
        item->setEnabled(enabled);
    }
}

}  // namespace engine
