#pragma once

#include "engine/scene/Layer.h"

#include <vector>

namespace engine {

class EventListenerTouchOneByOne;
class MenuItem;

/// A node holding menu items, with one swallowing touch listener at scene-graph priority.
/// A touch that begins on an enabled, visible item is claimed: that item shows its selected
/// state while the touch is on it, and is activated when the touch ends on it; a touch that
/// ends elsewhere (or is cancelled) activates nothing. Items are hit-tested in their own
/// coordinates, front-most first. Anchor and position (0, 0), content size the visible size,
/// so item positions are in the coordinates of the menu's parent.
class Menu : public Layer {
public:
    /// An empty menu.
    static Menu* create();
    /// A menu of the null-terminated list of items.
    static Menu* create(MenuItem* item, ...);
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    static Menu* createWithItem(MenuItem* item);

    ~Menu() override;

    bool init() override;
    bool initWithArray(const std::vector<MenuItem*>& items);

    /// A disabled menu takes no touch.
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }

    /// Presses `item` as a tap on it does, within this call: shown pressed, released, then
    /// activated. False, doing nothing, where a tap could not press it: the item is not
    /// this menu's, or is hidden or disabled, or the menu is disabled, hidden or holding a
    /// touch. A key that means a screen's button (Enter on the play button) calls this.
    bool press(MenuItem* item);

    /// Lays the items out in a column centred on the menu's centre, `padding` points apart.
    void alignItemsVerticallyWithPadding(float padding);
    /// Lays the items out in a row centred on the menu's centre, `padding` points apart.
    void alignItemsHorizontallyWithPadding(float padding);

    void removeChild(Node* child, bool cleanup = true) override;
    void onExit() override;

protected:
    Menu() = default;

private:
    MenuItem* itemForTouch(const Touch* touch) const;

    EventListenerTouchOneByOne* m_listener = nullptr;
    MenuItem* m_pressedItem = nullptr;
    bool m_trackingTouch = false;
    bool m_enabled = true;
};

}  // namespace engine
