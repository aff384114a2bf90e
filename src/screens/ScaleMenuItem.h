#pragma once

#include "engine/scene/MenuItemSprite.h"

#include <string>

/// The game's one button kind: a sprite menu item made of a single picture, shown unscaled
/// normally and shrunk by the press scale while pressed (the game uses 0.975).
class ScaleMenuItem : public engine::MenuItemSprite {
public:
    /// A new autoreleased button of `picture` that calls `callback` when a press ends on it.
    static ScaleMenuItem* create(const std::string& picture, const engine::MenuCallback& callback,
                                 float pressScale);
    /// The same without a call-back (the states of a toggle item).
    static ScaleMenuItem* create(const std::string& picture, float pressScale);

    ~ScaleMenuItem() override;

    /// Normal image `picture`, selected image `picture` at `pressScale`. Returns true.
    bool initWithPicture(const std::string& picture, const engine::MenuCallback& callback,
                         float pressScale);

    /// Lays `picture` centred over both faces; the pressed face's copy is shrunk once more
    /// by the press scale.
    void addChild(const std::string& picture);
    using engine::MenuItemSprite::addChild;

    /// The uniform scale of the pressed face, 0 to 1.
    float getPressScale() const { return m_pressScale; }

protected:
    ScaleMenuItem() = default;

private:
    float m_pressScale = 1.0f;
};
