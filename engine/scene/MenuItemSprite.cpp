/*
 * Keeps up to three image nodes as children of a menu item and shows the one that fits its state.
 * Each change of image, pressed state or enabled state ends in updateImagesVisibility(), which
 * works out the choice afresh from the base class's flags. The image pointers hold no reference of
 * their own; the child list owns the nodes.
 */
#include "engine/scene/MenuItemSprite.h"

#include "engine/base/Log.h"

namespace engine {

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled) {
    return create(normal, selected, disabled, nullptr);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, const MenuCallback& callback) {
    return create(normal, selected, nullptr, callback);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled,
                                       const MenuCallback& callback) {
    auto* item = new MenuItemSprite();
    return autoreleasedIfInitialised(
        item, item->initWithNormalSprite(normal, selected, disabled, callback));
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled,
                                          const MenuCallback& callback) {
    // Checked before anything is set up, since the item takes its content size, and so its touch
    // area, from this image.
    if (normal == nullptr) {
        logWarning("MenuItemSprite: no normal image");
        return false;
    }
    if (!MenuItem::initWithCallback(callback)) {
        return false;
    }
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

void MenuItemSprite::replaceImage(Node*& slot, Node* image) {
    // Setting the same image again must not go through the removal below, which would clean up its
    // actions and give up the child list's reference.
    if (image == slot) {
        return;
    }
    if (slot != nullptr) {
        removeChild(slot, true);
    }
    slot = image;
    if (image != nullptr) {
        if (image->getParent() != nullptr) {
            image->removeFromParentAndCleanup(false);
        }
        addChild(image);
    }
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(m_normalImage, image);
    // The size is read even when the image is unchanged, so setting it again picks up a new size.
    // With null the item keeps its last size.
    if (m_normalImage != nullptr) {
        setContentSize(m_normalImage->getContentSize());
    }
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(m_selectedImage, image);
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(m_disabledImage, image);
    updateImagesVisibility();
}

void MenuItemSprite::updateImagesVisibility() {
    // Images sit centred in the item, so a smaller pressed image shrinks towards the middle.
    const Size& size = getContentSize();
    // All are hidden first, so that one at most is shown afterwards. In an item of 100 × 40 a 90 ×
    // 36 image is placed at (50, 20) and leaves margins of 5 and 2.
    for (Node* image : {m_normalImage, m_selectedImage, m_disabledImage}) {
        if (image != nullptr) {
            image->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
            image->setPosition(size.width * 0.5f, size.height * 0.5f);
            image->setVisible(false);
        }
    }
    // Disabled wins over pressed, and a missing image falls back to the normal one.
    Node* shown = m_normalImage;
    if (!isEnabled()) {
        if (m_disabledImage != nullptr) {
            shown = m_disabledImage;
        }
    } else if (isSelected() && m_selectedImage != nullptr) {
        shown = m_selectedImage;
    }
    if (shown != nullptr) {
        shown->setVisible(true);
    }
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

}  // namespace engine
