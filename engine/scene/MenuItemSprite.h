#pragma once

#include "engine/scene/MenuItem.h"

namespace engine {

/// A menu item shown by one of three images: normal, selected (while pressed) and
/// disabled (falls back to normal when absent). The images become the item's children,
/// centred in it; the item's content size is the normal image's.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr);
    static MenuItemSprite* create(Node* normal, Node* selected, const MenuCallback& callback);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled,
                                  const MenuCallback& callback);

    /// Initialiser of create(); false without a normal image.
    bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled,
                              const MenuCallback& callback);

    /// Replaces the normal image (the old one is removed); sets the content size.
    void setNormalImage(Node* image);
    Node* getNormalImage() const { return m_normalImage; }
    void setSelectedImage(Node* image);
    Node* getSelectedImage() const { return m_selectedImage; }
    void setDisabledImage(Node* image);
    Node* getDisabledImage() const { return m_disabledImage; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemSprite() = default;

private:
    void replaceImage(Node*& slot, Node* image);
    void updateImagesVisibility();

    Node* m_normalImage = nullptr;
    Node* m_selectedImage = nullptr;
    Node* m_disabledImage = nullptr;
};

}  // namespace engine
