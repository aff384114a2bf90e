/*
 * Builds a button from one picture used for both faces, the pressed one drawn smaller. Both
 * create() forms end in initWithPicture(), which records the press scale and hands the two faces
 * to the base menu item. addChild() reads that scale and the faces back later, so it has an effect
 * only after initialisation.
 */
#include "screens/ScaleMenuItem.h"

#include "engine/scene/Sprite.h"

#include <new>

ScaleMenuItem* ScaleMenuItem::create(const std::string& picture,
                                     const engine::MenuCallback& callback, float pressScale) {
    ScaleMenuItem* item = new (std::nothrow) ScaleMenuItem();
    if (item == nullptr) {
        return nullptr;
    }
    item->autorelease();
    item->initWithPicture(picture, callback, pressScale);
    return item;
}

ScaleMenuItem* ScaleMenuItem::create(const std::string& picture, float pressScale) {
    return create(picture, engine::MenuCallback(), pressScale);
}

ScaleMenuItem::~ScaleMenuItem() = default;

bool ScaleMenuItem::initWithPicture(const std::string& picture,
                                    const engine::MenuCallback& callback, float pressScale) {
    m_pressScale = pressScale;
    engine::Sprite* normal = engine::Sprite::create(picture);
    // A second sprite of the same picture, because only the pressed face may be scaled; sharing
    // one would shrink the normal look too.
    engine::Sprite* selected = engine::Sprite::create(picture);
    if (selected != nullptr) {
        selected->setScale(pressScale);
    }
    // A picture that does not load leaves an empty, untouchable item (the engine has logged
    // the name); the screen around it still builds.
    (void)initWithNormalSprite(normal, selected, nullptr, callback);
    return true;
}

void ScaleMenuItem::addChild(const std::string& picture) {
    engine::Node* normal = getNormalImage();
    engine::Node* selected = getSelectedImage();
    if (normal != nullptr) {
        // Each face gets an overlay sprite of its own, as a node has one parent; a picture that
        // does not load is skipped.
        if (engine::Sprite* overlay = engine::Sprite::create(picture)) {
            const engine::Size size = normal->getContentSize();
            overlay->setPosition(size.width / 2.0f, size.height / 2.0f);
            normal->addChild(overlay);
        }
    }
    if (selected != nullptr) {
        if (engine::Sprite* overlay = engine::Sprite::create(picture)) {
            // This multiplies with the face's own scale: at 0.975 the overlay shows at 0.975 *
            // 0.975, about 0.951 of its size.
            overlay->setScale(m_pressScale);
            const engine::Size size = selected->getContentSize();
            overlay->setPosition(size.width / 2.0f, size.height / 2.0f);
            selected->addChild(overlay);
        }
    }
}
