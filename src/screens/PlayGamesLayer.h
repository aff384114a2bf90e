#pragma once

#include "engine/base/Rect.h"
#include "screens/PlayGamesPage.h"
#include "screens/TableLayer.h"
#include "sdk/gpg/StandInScreens.h"

#include <functional>

namespace engine {
class Scene;
}
namespace gameview::ext {
class TableView;
}

/// What the Play Games services show over the game (the player's best scores, every
/// leaderboard, the achievements), drawn by the game where the services are the desktop's
/// stand-in: a panel with the screen's title and its rows in a table view, over a veil on
/// the running scene. The back key (Escape, Backspace, a controller's back button) or a
/// tap outside the panel closes it, and the services are told then, as the real SDK tells
/// the game when its screen closes. While open it takes every touch and every key press and
/// lies over everything the game draws.
class PlayGamesLayer : public TableLayer {
public:
    /// Above every screen and the ads plug-in's banner: the SDK's screen covers the game.
    static constexpr int kZOrder = (1 << 20) + 1;

    /// The presenter the game registers with the stand-in: shows `screen` over the running
    /// scene at the next frame, or closes it at once when no scene can show it (none yet,
    /// or a cross-fade). Any thread.
    static void present(const gpg::StandInScreen& screen, gpg::StandInScreens::Closed closed);

    /// A new autoreleased screen showing `page`; `closed` runs once, when it closes.
    static PlayGamesLayer* create(PlayGamesPage page, std::function<void()> closed);

    /// The screen open on `scene`, or null.
    static PlayGamesLayer* findOn(const engine::Scene* scene);

    ~PlayGamesLayer() override;

    /// Tells the services and takes the screen away (at this frame's step). Again does
    /// nothing.
    void close();

    /// The veil and the panel.
    void addBackground() override;
    /// The title, the hint, and what an empty screen says.
    void addLabels() override;
    /// The rows, in a table inside the panel.
    void addTables() override;
    /// Closes the screen.
    void onBackPressed() override;
    /// Keeps every key press from the screens under it, as it keeps every touch.
    void onKeyPressed(engine::KeyCode keyCode, engine::Event* event) override;
    /// A row of the page.
    TableRowCell* createTableCell(int& index) override;

    const PlayGamesPage& getPage() const { return m_page; }
    gameview::ext::TableView* getTable() const { return m_table; }
    /// The panel, in the layer's coordinates; a tap outside it closes the screen.
    const engine::Rect& getPanel() const { return m_panel; }
    bool isClosed() const { return !m_closed; }

protected:
    PlayGamesLayer() = default;

private:
    /// Registers the touch listener that takes every touch and closes on one outside.
    void listenToTouches();

    PlayGamesPage m_page;
    std::function<void()> m_closed;
    engine::Rect m_panel;
    float m_rowHeight = 0.0f;
    float m_headerHeight = 0.0f;
    float m_footerHeight = 0.0f;
    gameview::ext::TableView* m_table = nullptr;
};
