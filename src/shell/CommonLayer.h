#pragma once

#include "engine/base/KeyCode.h"
#include "engine/base/PicturePart.h"
#include "engine/base/Size.h"
#include "engine/input/Event.h"
#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"

#include <string>

/// The base of every full-screen layer: an optional background picture fitted to the
/// visible area, one menu for the buttons (z-order 99, anchored at the layer's origin), key
/// presses handed to onKeyPressed() and the back key turned into onBackPressed(). A screen is built
/// by overriding the hooks below; the initialiser runs them in a fixed order:
///   setBackgroundImage, addBackground, addSprites, addMenus, addMenuItems, addLabels,
///   addProgressBars, addTables, addActions.
/// So the menu exists before items are added, and labels come after sprites and items.
/// An override of addMenus, addMenuItems, addLabels or addActions calls the base first.
/// Every hook runs once, on the main thread, while the layer is not yet in a scene.
class CommonLayer : public engine::Layer {
public:
    /// A new autoreleased layer without a background picture.
    static CommonLayer* create();
    /// The part of background `picture` that a screen of `visible` points at content scale
    /// `contentScale` shows: what addBackground() holds of it, known before the screen is.
    static engine::PicturePart backgroundPartFor(const std::string& picture,
                                                 const engine::Size& visible, float contentScale);

    ~CommonLayer() override;

    /// Builds the screen with `backgroundImage` (empty for none): the hooks in order, then
    /// the key listener. Returns true.
    virtual bool initWithBackground(const std::string& backgroundImage);

    /// Called once each time the back key is released while the layer is in the running
    /// scene. Does nothing here.
    virtual void onBackPressed();

    /// Unscaled content size of the background sprite in design points; zero without one.
    virtual engine::Size getBackgroundSize();

    /// The screen's menu; null until addMenus() has run.
    virtual engine::Menu* getMenu() const;
    /// File name of the background picture; empty for none.
    virtual std::string getBackgroundImage() const;
    virtual void setBackgroundImage(std::string backgroundImage);
    /// The background sprite, or null when there is none.
    virtual engine::Sprite* getBackGroundSprite() const;
    virtual void setBackGroundSprite(engine::Sprite* sprite);

    /// Sprites above the background. Empty here.
    virtual void addSprites();
    /// Labels; runs after sprites and menu items exist. Empty here.
    virtual void addLabels();
    /// Buttons; the menu already exists. Empty here.
    virtual void addMenuItems();
    /// Makes the empty menu at (0, 0), anchor (0, 0), z-order 99.
    virtual void addMenus();
    /// Progress bars. Empty here.
    virtual void addProgressBars();
    /// Table views. Empty here.
    virtual void addTables();
    /// Actions to run once the layer enters the scene. Empty here.
    virtual void addActions();
    /// The background sprite at the visible centre, scaled to cover the visible width (or,
    /// when the width already fits, the height).
    virtual void addBackground();

    /// Claims the touch (returns true). Like the three below, it runs only for a subclass
    /// that registers a touch listener bound to them; this class registers none.
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    /// Does nothing.
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    /// Does nothing.
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    /// Does nothing.
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    /// A key pressed while the layer is in the running scene, heard front-most first. Does
    /// nothing here; a screen that acts on a key stops the event, so no screen behind it
    /// acts on the same press.
    virtual void onKeyPressed(engine::KeyCode keyCode, engine::Event* event);
    /// The back key (engine::KeyCode::Back, code 6) calls onBackPressed(); other keys do
    /// nothing.
    virtual void onKeyReleased(engine::KeyCode keyCode, engine::Event* event);

protected:
    CommonLayer();

private:
    engine::Menu* m_menu;
    std::string m_backgroundImage;
    engine::Sprite* m_backGroundSprite;
};
