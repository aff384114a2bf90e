/*
 * Shows a page of rows, or a text when there are none, as a panel over the running scene, and
 * reports when it has closed. present() prepares the page and moves to the main thread, where the
 * layer is created and added. addBackground() works out the panel and the row, header and footer
 * heights, so it must run before addLabels() and addTables(), which place their parts by them. The
 * closing call-back is handed to the layer and runs once, from close() or, failing that, from the
 * destructor.
 */
#include "screens/PlayGamesLayer.h"

#include "GameConfig.h"
#include "engine/action/CallFunc.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/director/Director.h"
#include "engine/director/TransitionScene.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "screens/PlayGamesRowCell.h"
#include "screens/TableView.h"
#include "shell/GameParams.h"

#include <algorithm>
#include <cmath>

namespace {

const engine::Color4B kVeil(0, 0, 0, 150);
const engine::Color4B kBorder(240, 170, 50, 255);
const engine::Color4B kFill(44, 108, 190, 255);
const engine::Color4B kOutline(120, 78, 20, 255);
const engine::Color4B kHint(214, 230, 250, 255);

// Parts of the visible width, so the screen looks the same on every profile.
constexpr float kPanelWidthPart = 0.88f;
constexpr float kRowPart = 0.13f;
constexpr float kHeaderPart = 0.2f;
constexpr float kFooterPart = 0.1f;
constexpr float kBorderPart = 0.012f;
constexpr float kTitleFontPart = 0.075f;
constexpr float kHintFontPart = 0.036f;
constexpr float kEmptyFontPart = 0.055f;
// The panel's tallest, of the visible height; more rows scroll.
constexpr float kPanelHeightPart = 0.72f;
constexpr int kLeastRowsShown = 3;

engine::Label* makeLabel(const std::string& text, float size, int outline) {
    engine::Label* label = engine::Label::createWithTTF(text, GameParams::kFontFile, size);
    if (label != nullptr && outline > 0) {
        label->enableOutline(kOutline, outline);
    }
    return label;
}

}  // namespace

void PlayGamesLayer::present(const gpg::StandInScreen& screen, gpg::StandInScreens::Closed closed) {
    PlayGamesPage page = PlayGamesPage::of(screen, config::kLeaderboardId);
    // The page is built before the hop, so the queued function owns all it needs and does not
    // refer to the caller's screen. It is mutable because the page is moved out of it.
    engine::runOnMainThread([page = std::move(page), closed = std::move(closed)]() mutable {
        engine::Director* director = engine::Director::getInstance();
        engine::Scene* scene = director->getRunningScene();
        // A layer added to a transition, or to a scene about to be replaced, would go away with
        // it, so the page is reported closed instead.
        if (scene == nullptr || dynamic_cast<engine::TransitionScene*>(scene) != nullptr ||
            director->hasPendingScene()) {
            closed();  // nothing to show it over: it closes as it opens
            return;
        }
        // The call-back is copied here, not moved, so that it can still be called in the other
        // branch.
        if (PlayGamesLayer* layer = create(std::move(page), closed)) {
            scene->addChild(layer, kZOrder);
        } else {
            closed();
        }
    });
}

PlayGamesLayer* PlayGamesLayer::create(PlayGamesPage page, std::function<void()> closed) {
    auto* layer = new PlayGamesLayer();
    // The page has to be in place before the build steps run, since they read its title and rows.
    layer->m_page = std::move(page);
    layer->m_closed = std::move(closed);
    layer->autorelease();
    layer->initWithBackground("");
    layer->listenToTouches();
    return layer;
}

PlayGamesLayer* PlayGamesLayer::findOn(const engine::Scene* scene) {
    return engine::findChildOfType<PlayGamesLayer>(scene);
}

PlayGamesLayer::~PlayGamesLayer() {
    // Gone with its scene before the player closed it: the services still hear it closed.
    if (m_closed) {
        m_closed();
    }
}

void PlayGamesLayer::close() {
    if (!m_closed) {
        return;
    }
    std::function<void()> closed = std::move(m_closed);
    // A moved-from std::function may still hold something, so it is cleared explicitly. Doing this
    // before the call means that a second close() returns at once and the destructor does not
    // report again.
    m_closed = nullptr;
    closed();
    // Gone at this frame's step, not in the middle of the touch or key that closed it.
    setVisible(false);
    runAction(engine::CallFunc::create([this] { removeFromParentAndCleanup(true); }));
}

void PlayGamesLayer::addBackground() {
    TableLayer::addBackground();
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    m_rowHeight = std::round(visible.width * kRowPart);
    m_headerHeight = visible.width * kHeaderPart;
    m_footerHeight = visible.width * kFooterPart;
    // Counting at least three rows leaves room for the text of an empty page. On a visible area of
    // 1000 by 2000, one row still gives 200 + 100 + 3 * 130 = 690 points, while ten rows want 1600
    // and are cut to 1440, leaving 1140 for the table to scroll in.
    const int rows = std::max(kLeastRowsShown, static_cast<int>(m_page.rows.size()));
    const float wanted = m_headerHeight + m_footerHeight + m_rowHeight * static_cast<float>(rows);
    const float height = std::min(wanted, visible.height * kPanelHeightPart);
    const float width = visible.width * kPanelWidthPart;
    m_panel = engine::Rect(origin.x + (visible.width - width) / 2.0f,
                           origin.y + (visible.height - height) / 2.0f, width, height);

    engine::LayerColor* veil = engine::LayerColor::create(kVeil, visible.width, visible.height);
    veil->setPosition(origin.x, origin.y);
    addChild(veil, -2);
    // Rounded to whole points, but at least 1, so that a narrow screen keeps its border: 1000 wide
    // gives 12.
    const float border = std::max(1.0f, std::round(visible.width * kBorderPart));
    engine::LayerColor* edge =
        engine::LayerColor::create(kBorder, width + 2 * border, height + 2 * border);
    edge->setPosition(m_panel.origin.x - border, m_panel.origin.y - border);
    addChild(edge, -1);
    // The fill shares its z-order with the edge and is added after it, so it covers all but the
    // border around it.
    engine::LayerColor* fill = engine::LayerColor::create(kFill, width, height);
    fill->setPosition(m_panel.origin.x, m_panel.origin.y);
    addChild(fill, -1);
}

void PlayGamesLayer::addLabels() {
    TableLayer::addLabels();
    const float width = engine::Director::getInstance()->getVisibleSize().width;
    const float middleX = m_panel.getMidX();
    if (engine::Label* title = makeLabel(m_page.title, width * kTitleFontPart, 2)) {
        title->setPosition(middleX, m_panel.getMaxY() - m_headerHeight / 2.0f);
        addChild(title);
    }
    if (engine::Label* hint =
            makeLabel("Back or a tap outside closes this", width * kHintFontPart, 0)) {
        hint->setTextColor(kHint);
        hint->setPosition(middleX, m_panel.getMinY() + m_footerHeight / 2.0f);
        addChild(hint);
    }
    if (m_page.rows.empty()) {
        if (engine::Label* empty = makeLabel(m_page.emptyText, width * kEmptyFontPart, 1)) {
            empty->setAlignment(engine::TextHAlignment::Center);
            // Centres the text between header and footer rather than in the whole panel: with 200
            // above and 100 below it moves down by 50.
            empty->setPosition(middleX,
                               m_panel.getMidY() + (m_footerHeight - m_headerHeight) / 2.0f);
            addChild(empty);
        }
    }
}

void PlayGamesLayer::addTables() {
    TableLayer::addTables();
    // An empty page gets no table, so the text from addLabels() stands alone.
    if (m_page.rows.empty()) {
        return;
    }
    // A row 130 points high gives an inset of 26 on each side, so a panel 880 wide holds a table
    // of 828.
    const float inset = std::round(m_rowHeight * 0.2f);
    const engine::Size view(m_panel.size.width - 2 * inset,
                            m_panel.size.height - m_headerHeight - m_footerHeight);
    m_table = gameview::ext::TableView::create(view, static_cast<int>(m_page.rows.size()),
                                               engine::Vec2::ZERO,
                                               engine::Size(view.width, m_rowHeight), this);
    m_table->setDelegate(this);
    m_table->addToParent(this, {m_panel.origin.x + inset, m_panel.origin.y + m_footerHeight});
}

// Every key press stops here, so the screen underneath does not act on Enter or Space while the
// page is open.
void PlayGamesLayer::onKeyPressed(engine::KeyCode /*keyCode*/, engine::Event* event) {
    event->stopPropagation();
}

void PlayGamesLayer::onBackPressed() {
    close();
}

// The cell is given the whole list rather than one row, because a reused cell shows different rows
// in turn; m_page must therefore stay unchanged while the table lives.
TableRowCell* PlayGamesLayer::createTableCell(int& /*index*/) {
    return PlayGamesRowCell::create(engine::Size(m_table->getViewSize().width, m_rowHeight),
                                    &m_page.rows);
}

void PlayGamesLayer::listenToTouches() {
    // Bound to this layer, the listener goes with it. Every touch is the screen's: the table
    // in front of it takes those on its rows, a touch outside the panel closes it.
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* /*event*/) {
        // The touch is converted to the layer's own coordinates, the ones m_panel is kept in.
        // Returning true for touches inside as well claims them, so with swallowing on they do not
        // reach the scene below.
        if (!m_panel.containsPoint(convertToNodeSpace(touch->getLocation()))) {
            close();
        }
        return true;
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}
