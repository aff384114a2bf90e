#pragma once

#include "engine/scene/Node.h"

#include <functional>

namespace engine {

/// Call-back of a menu item; `sender` is the item that was activated.
using MenuCallback = std::function<void(Ref* sender)>;

/// A node a Menu can press. The menu calls selected() when a touch begins on it,
/// unselected() when the touch leaves or ends, and activate() when the touch ends on it.
/// Anchor (0.5, 0.5).
class MenuItem : public Node {
public:
    /// An item with no picture that calls `callback` when activated.
    static MenuItem* create(const MenuCallback& callback = nullptr);

    bool initWithCallback(const MenuCallback& callback);

    /// Calls the call-back (if enabled). May replace the scene or remove the item's menu.
    virtual void activate();
    /// The touch is on the item.
    virtual void selected();
    /// The touch left the item or ended.
    virtual void unselected();
    bool isSelected() const { return m_selected; }

    /// A disabled item takes no touch.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }

    void setCallback(const MenuCallback& callback) { m_callback = callback; }
    const MenuCallback& getCallback() const { return m_callback; }

    /// The item's rectangle in its parent's coordinates.
    Rect rect() const;

protected:
    MenuItem() = default;

private:
    MenuCallback m_callback;
    bool m_selected = false;
    bool m_enabled = true;
};

}  // namespace engine
