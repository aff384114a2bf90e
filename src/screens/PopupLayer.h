#pragma once

#include "engine/base/Vec2.h"
#include "engine/input/Event.h"
#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"

#include <string>

namespace engine {
class EventListenerTouchOneByOne;
}

/// A modal dialog: a dimmed full screen with a panel picture and an optional exit button on
/// the panel. It grows and fades in over 0.1 s when it enters the running scene and shrinks
/// and fades out over 0.1 s when closed, then removes itself. While present it claims and
/// swallows every touch, so nothing beneath it reacts; a touch outside the panel closes it.
///
/// Open one by adding it to a running scene or layer above what it should cover, then call
/// setBackgroundPosition() (typically with the visible centre). Subclasses fill the panel
/// through the hooks; the initialiser runs them in this order:
///   setBackground, addMenuItems, addSprites, addLabels, addProgressBars, addTables, initTouch.
/// addActions() runs once, when the opening animation has finished. Every hook runs on the
/// main thread; the construction hooks run before the layer is in a scene.
class PopupLayer : public engine::Layer {
public:
    /// A new autoreleased popup with panel picture `backgroundImage` (empty for an empty
    /// panel), exit button pictures `exitImage` / `exitPressedImage` (empty `exitImage`: no
    /// button; empty `exitPressedImage`: the exit picture for both states) placed at
    /// `exitPosition` in the panel's own coordinates (origin its lower-left corner).
    static PopupLayer* create(std::string backgroundImage, std::string exitImage,
                              std::string exitPressedImage, const engine::Vec2& exitPosition);

    ~PopupLayer() override;

    /// Stores the pictures and the exit position and runs the construction hooks. Returns
    /// true.
    virtual bool initWithPictures(const std::string& backgroundImage, const std::string& exitImage,
                                  const std::string& exitPressedImage,
                                  const engine::Vec2& exitPosition);

    /// The menu on the panel that holds the exit button (present even without a button).
    virtual engine::Menu* getPopupMenu() const;
    /// The panel sprite.
    virtual engine::Sprite* getBackgroundSprite() const;

    /// Registers the swallowing touch listener bound to this layer.
    virtual void initTouch();
    /// Sprites on the panel. Empty here.
    virtual void addSprites();
    /// Labels on the panel. Empty here.
    virtual void addLabels();
    /// Table views on the panel. Empty here.
    virtual void addTables();
    /// Makes the popup menu (and the exit button when there is an exit picture) and puts it
    /// on the panel. An override calls the base first.
    virtual void addMenuItems();
    /// Progress bars on the panel. Empty here.
    virtual void addProgressBars();
    /// Runs once, after the opening animation. Empty here.
    virtual void addActions();
    /// Called when the opening animation ends; calls addActions().
    virtual void onActionShowFinished();
    /// Opening animation: the panel from 75 % size and opacity 150 to full over 0.1 s.
    virtual void show();
    /// Closing animation: the panel to 75 % size and transparent over 0.1 s, then the layer
    /// removes itself from its parent with clean-up.
    virtual void hide();
    /// The exit button's call-back; calls hide().
    virtual void exitMenuItemCallback(engine::Ref* sender);
    /// Lays the dimming rectangle and the panel on the layer.
    virtual void setBackground();

    /// Places the panel (its centre) at `position` in the layer's coordinates.
    void setBackgroundPosition(const engine::Vec2& position);

    /// Enters the running scene, then starts show().
    void onEnter() override;

    /// Claims every touch; a touch that begins outside the panel starts hide().
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    /// Does nothing.
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    /// Does nothing.
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    /// Does nothing.
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);

protected:
    PopupLayer();

private:
    engine::Menu* m_popupMenu = nullptr;
    engine::Sprite* m_backgroundSprite = nullptr;
    std::string m_backgroundImage;
    std::string m_exitImage;
    std::string m_exitPressedImage;
    engine::MenuItemSprite* m_exitMenuItem = nullptr;
    engine::Vec2 m_exitPosition;
    engine::EventListenerTouchOneByOne* m_touchListener = nullptr;
};
