#pragma once

#include "engine/scene/Scene.h"

namespace engine {
class MenuItem;
}
namespace gameview::ext {
class TableView;
}
class PopupLayer;

/// A screen for trying the interface kit by hand; not part of the game. It shows a table
/// of 300 rows built from a handful of reused cells, three avatars clipped to a circle
/// (pressing one opens a popup), and a button that opens a popup. Its pictures are drawn in
/// code and written to the writable directory (the program gives it a folder of its own),
/// so it needs no network and no art; without a writable directory it shows the table and
/// an empty popup only.
class KitDemoScene : public engine::Scene {
public:
    /// Rows of the demo table.
    static constexpr int kRowCount = 300;
    /// Avatars on the demo screen.
    static constexpr int kAvatarCount = 3;

    /// A new autoreleased demo screen; null if it cannot be built.
    static KitDemoScene* create();

    bool init() override;

    /// The demo table.
    gameview::ext::TableView* getTable() const;
    /// The button that opens a popup.
    engine::MenuItem* getPopupButton() const;
    /// The popup on screen, or null.
    PopupLayer* getOpenPopup() const;

protected:
    KitDemoScene() = default;
};
