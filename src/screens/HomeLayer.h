#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/scene/MenuItemToggle.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TextureCache.h"
#include "shell/CommonLayer.h"

#include <string>
#include <vector>

class ScaleMenuItem;

/// The screen the game opens on: one of two skies with six drifting clouds, the logo, play,
/// the music and sound switches and the rate button. Entering it signs in, starts the
/// music, asks for the banner and reports the screen view.
class HomeLayer : public CommonLayer {
public:
    /// Menu tags of the buttons, which homeMenuItemCallback switches on.
    enum Tag { kTagPlay = 1, kTagSound = 2, kTagMusic = 3, kTagRate = 4 };

    /// A new autoreleased home layer, or null when it cannot be built.
    static HomeLayer* create();
    /// A new scene holding one new home layer.
    static engine::Scene* createScene();

    ~HomeLayer() override;

    /// Picks "bg_1.png" or "bg_2.png" at random (or takes the one chooseNextBackground()
    /// picked) and builds the screen. Returns true.
    bool init() override;
    /// Picks the next home screen's sky now, as its init() would have (the same random
    /// draw, so a seeded run goes on alike), and returns its picture's name.
    static std::string chooseNextBackground();
    /// The pictures a home screen of `visible` points at content scale `contentScale` shows
    /// in its first frame, its sky with the part it holds; the sky is picked now
    /// (chooseNextBackground()). A launch decodes them while the renderer starts.
    static std::vector<engine::TextureCache::Ahead> picturesShownFirst(const engine::Size& visible,
                                                                       float contentScale);
    /// Each time: sign-in, the main music, the banner, the "Home Screen" view.
    void onEnter() override;

    /// The six drifting clouds.
    void addSprites() override;
    /// Play, the logo, the music and sound switches and rate, in that order.
    void addMenuItems() override;

    /// The logo above the play button.
    void addLogo();
    /// Every button's call-back: the click, then play, a switch or rate by the sender's tag.
    void homeMenuItemCallback(engine::Ref* sender);
    /// Enter, Space or a controller's south button presses play, as a tap on it does.
    void onKeyPressed(engine::KeyCode keyCode, engine::Event* event) override;

    /// The play button (null before addMenuItems).
    ScaleMenuItem* getPlayItem() const { return m_playItem; }
    /// The sound switch: index 1 on, 0 off.
    engine::MenuItemToggle* getSoundToggle() const { return m_soundToggle; }
    /// The music switch: index 1 on, 0 off.
    engine::MenuItemToggle* getMusicToggle() const { return m_musicToggle; }

protected:
    HomeLayer();

private:
    ScaleMenuItem* m_playItem;
    engine::MenuItemToggle* m_soundToggle;
    engine::MenuItemToggle* m_musicToggle;
};
