#include "engine/scene/MenuItem.h"

namespace engine {

MenuItem* MenuItem::create(const MenuCallback& callback) {
    auto* item = new MenuItem();
    return autoreleasedIfInitialised(item, item->initWithCallback(callback));
}

bool MenuItem::initWithCallback(const MenuCallback& callback) {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    m_callback = callback;
    return true;
}

void MenuItem::activate() {
    if (!m_enabled || !m_callback) {
        return;
    }
    // The call-back may replace the scene or remove this item; keep both alive until it
    // returns.
    retain();
    MenuCallback callback = m_callback;
    callback(this);
    release();
}

void MenuItem::selected() {
    m_selected = true;
}

void MenuItem::unselected() {
    m_selected = false;
}

void MenuItem::setEnabled(bool enabled) {
    m_enabled = enabled;
}

Rect MenuItem::rect() const {
    return getBoundingBox();
}

}  // namespace engine
