/*
 * Builds the demo screen from pictures it draws itself. Each picture is a shading function sampled
 * pixel by pixel and saved to the writable directory, and only its path is kept; an empty path
 * means the write failed, and the code that uses avatars and the circle skips them. The layer
 * draws this art before it is initialised, then its add methods place background, avatars, button,
 * labels and table. Taps on the button or an avatar meet in openPopup, which puts a popup over the
 * layer. The scene owns no pointers of its own and finds layer and popup by type.
 */
#include "KitDemoScene.h"

#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "screens/AvatarClipper.h"
#include "screens/AvatarNode.h"
#include "screens/AvatarNodeDelegate.h"
#include "screens/PopupLayer.h"
#include "screens/TableLayer.h"
#include "screens/TableRowCell.h"
#include "screens/TableView.h"
#include "shell/GameParams.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr float kAvatarSide = 64.0f;
// The table fills 407 points of a 667-point screen, so about eight and a half rows of this height
// show at once.
constexpr float kRowHeight = 48.0f;
constexpr int kPopupZOrder = 10;

// Pictures ------------------------------------------------------------------------------

// Full paths of the pictures the demo draws; empty when they could not be written.
struct DemoArt {
    std::string panel;
    std::string exit;
    std::string circle;
    std::vector<std::string> avatars;
};

using Shader = std::function<engine::Color4B(float x, float y)>;

// Writes a picture of `width` x `height` design points, drawn at the content scale factor
// so it measures that size on screen; `shade` gives the colour at a point (y down, points).
// Returns the full path, or empty when it cannot be written.
std::string writePicture(const std::string& name, float width, float height, const Shader& shade) {
    const std::string directory = engine::FileUtils::getInstance()->getWritablePath();
    if (directory.empty()) {
        return {};
    }
    // Read at drawing time, so the director's content scale must be set before the scene is
    // created.
    const float scale = engine::Director::getInstance()->getContentScaleFactor();
    // Rounds to whole pixels and keeps at least one: at a scale of 3.406, a 36-point side is 122.6
    // and becomes 123 pixels.
    const int pixelsWide = std::max(1, static_cast<int>(std::lround(width * scale)));
    const int pixelsHigh = std::max(1, static_cast<int>(std::lround(height * scale)));
    std::vector<unsigned char> rgba(static_cast<size_t>(pixelsWide) * pixelsHigh * 4);
    for (int y = 0; y < pixelsHigh; ++y) {
        for (int x = 0; x < pixelsWide; ++x) {
            // Samples at the pixel's centre, converted back to points: at a scale of 3.406 the
            // first pixel is shaded at about 0.147, not at 0.
            const engine::Color4B c = shade((x + 0.5f) / scale, (y + 0.5f) / scale);
            // Rows are stored top first, four bytes a pixel. The cast comes before the
            // multiplication so the offset is computed in size_t, not int.
            unsigned char* pixel = &rgba[(static_cast<size_t>(y) * pixelsWide + x) * 4];
            pixel[0] = c.r;
            pixel[1] = c.g;
            pixel[2] = c.b;
            pixel[3] = c.a;
        }
    }
    engine::Image image;
    std::string path = directory + name;
    if (!image.initWithRawData(rgba.data(), pixelsWide, pixelsHigh) ||
        !image.saveToFile(path, false)) {
        engine::logWarning("KitDemoScene::cannot write picture %s", path.c_str());
        return {};
    }
    return path;
}

// Coverage of a disk of `radius` at (cx, cy), with a soft edge of about a point.
float disk(float x, float y, float cx, float cy, float radius) {
    // Coverage falls from 1 to 0 across one point centred on the rim: for radius 17 it is 1 at
    // distance 16.5, 0.5 at 17 and 0 at 17.5.
    const float distance = std::hypot(x - cx, y - cy);
    return std::fmin(1.0f, std::fmax(0.0f, radius - distance + 0.5f));
}

// Coverage of a rounded rectangle filling width x height with corner radius `radius`.
float roundedRect(float x, float y, float width, float height, float radius) {
    // Clamping finds the nearest point of the rectangle shrunk by the radius, and the distance to
    // it decides coverage. In a 260 x 170 panel with radius 18, (5, 5) is measured from the corner
    // centre (18, 18), about 18.4 away, and gets roughly 0.12; (130, 2) is measured from (130, 18)
    // and gets 1. The radius must not exceed half of either side.
    const float cx = std::fmin(std::fmax(x, radius), width - radius);
    const float cy = std::fmin(std::fmax(y, radius), height - radius);
    return disk(x, y, cx, cy, radius);
}

engine::Color4B withAlpha(engine::Color3B color, float coverage) {
    // Coverage goes into alpha alone and the colour stays unscaled. It must lie between 0 and 1,
    // as disk() ensures; 0.5 gives 127.5, rounded to 128.
    return {color.r, color.g, color.b, static_cast<uint8_t>(std::lround(255.0f * coverage))};
}

DemoArt drawArt() {
    DemoArt art;
    art.circle =
        writePicture("kit-demo-circle.png", kAvatarSide, kAvatarSide, [](float x, float y) {
            // The radius is half a point short of the picture's half side, so the soft edge
            // reaches 0 at distance 32, just at the border, and is not cut off.
            const float r = kAvatarSide * 0.5f;
            return withAlpha(engine::Color3B::WHITE, disk(x, y, r, r, r - 0.5f));
        });
    art.panel = writePicture("kit-demo-panel.png", 260, 170, [](float x, float y) {
        // The inner shape is the outer one inset by 4 points on each side, with its radius reduced
        // from 18 to 14, so the border keeps an even width round the corners. Alpha comes from the
        // outer shape in both cases, which leaves no see-through seam between border and fill.
        const float outer = roundedRect(x, y, 260.0f, 170.0f, 18.0f);
        const float inner = roundedRect(x - 4.0f, y - 4.0f, 252.0f, 162.0f, 14.0f);
        const engine::Color3B border{120, 84, 40};
        const engine::Color3B fill{255, 244, 214};
        return inner > 0.5f ? withAlpha(fill, outer) : withAlpha(border, outer);
    });
    art.exit = writePicture("kit-demo-exit.png", 36, 36, [](float x, float y) {
        // A full disk, not a hollow ring. The cross stays within 10 points of the centre, where
        // the disk is fully opaque, so only the red rim is softened.
        const float ring = disk(x, y, 18.0f, 18.0f, 17.0f);
        // The two strokes of a cross, 3 px from each diagonal.
        const bool cross = (std::fabs(x - y) < 3.0f || std::fabs(x + y - 36.0f) < 3.0f) &&
                           std::hypot(x - 18.0f, y - 18.0f) < 10.0f;
        return withAlpha(cross ? engine::Color3B::WHITE : engine::Color3B{200, 50, 50}, ring);
    });
    const engine::Color3B backs[] = {{80, 140, 220}, {240, 170, 60}, {120, 190, 100}};
    const engine::Color3B skin{250, 226, 200};
    for (int i = 0; i < KitDemoScene::kAvatarCount; ++i) {
        const engine::Color3B back = backs[i % 3];
        // The path is stored even when it is empty, so that entry i still belongs to avatar i
        // after a failed write.
        art.avatars.push_back(writePicture(
            engine::format("kit-demo-avatar-%d.png", i + 1), kAvatarSide, kAvatarSide,
            [back, skin](float x, float y) {
                const float side = kAvatarSide;
                // The head is centred at (32, 25.6) with radius 12.8. The body's centre, at y
                // 65.28, lies below the 64-point picture, so only the top of its disk shows, as
                // shoulders from about y 41 down. The square is opaque throughout; the round
                // outline comes from the clipper.
                const float head = disk(x, y, side * 0.5f, side * 0.4f, side * 0.2f);
                const float body = disk(x, y, side * 0.5f, side * 1.02f, side * 0.38f);
                return head + body > 0.5f ? withAlpha(skin, 1.0f) : withAlpha(back, 1.0f);
            }));
    }
    return art;
}

engine::Label* makeLabel(const std::string& text, float size) {
    engine::Label* label = engine::Label::createWithTTF(text, GameParams::kFontFile, size);
    // The label can be null, so callers check the result and carry on without the text.
    if (label != nullptr) {
        label->enableOutline(engine::Color4B{60, 40, 20, 255}, 1);
    }
    return label;
}

// A row ------------------------------------------------------------------------------

class DemoRowCell : public TableRowCell {
public:
    static DemoRowCell* create(const engine::Size& size) {
        auto* cell = new DemoRowCell();
        cell->init();
        cell->autorelease();
        // Builds the children with no row text yet; updateCell() fills in the row, both for a new
        // cell and for a reused one.
        cell->build(size);
        return cell;
    }

    void updateCell(int& index) override {
        // The row is remembered because the highlight and recycle callbacks get no index and need
        // it to find the base colour. Index 41 shows "Row 42 of 300" in the odd-row colour.
        m_row = index;
        m_stripe->setColor(baseColor());
        if (m_label != nullptr) {
            m_label->setString(engine::format("Row %d of %d", index + 1, KitDemoScene::kRowCount));
        }
    }
    void onCellHighlight() override { m_stripe->setColor({255, 226, 120}); }
    void onCellUnhighlight() override { m_stripe->setColor(baseColor()); }
    // A cell can be recycled while highlighted; resetting here keeps the highlight from travelling
    // with it.
    void onCellWillRecycle() override { m_stripe->setColor(baseColor()); }

private:
    void build(const engine::Size& size) {
        m_stripe = engine::Sprite::create();
        // Four points smaller than the cell and centred, so 2 points stay free on each side and
        // neighbouring stripes are 4 points apart.
        m_stripe->setTextureRect(engine::Rect(0.0f, 0.0f, size.width - 4.0f, size.height - 4.0f));
        m_stripe->setPosition(size.width * 0.5f, size.height * 0.5f);
        addChild(m_stripe);
        m_label = makeLabel("", 18.0f);
        if (m_label != nullptr) {
            // Anchored at its left middle, so the text keeps its left edge at 16 however long the
            // row number gets.
            m_label->setAnchorPoint({0.0f, 0.5f});
            m_label->setPosition(16.0f, size.height * 0.5f);
            addChild(m_label);
        }
    }
    engine::Color3B baseColor() const {
        return m_row % 2 == 0 ? engine::Color3B{110, 170, 220} : engine::Color3B{90, 150, 205};
    }

    engine::Sprite* m_stripe = nullptr;
    engine::Label* m_label = nullptr;
    int m_row = 0;
};

// The popup --------------------------------------------------------------------------

class DemoPopup : public PopupLayer {
public:
    static DemoPopup* create(const DemoArt& art, const std::string& title) {
        auto* popup = new DemoPopup();
        popup->autorelease();
        // Must be set before initWithPictures(), since addLabels() reads the title when the popup
        // is built.
        popup->m_title = title;
        engine::Vec2 exitPosition;
        if (!art.panel.empty()) {
            // Puts the exit button 8 points in from the right and top edges of the 260 x 170
            // panel. Here y runs up, unlike in the shaders.
            exitPosition = {252.0f, 162.0f};
        }
        popup->initWithPictures(art.panel, art.exit, "", exitPosition);
        return popup;
    }

    void addLabels() override {
        PopupLayer::addLabels();
        engine::Sprite* panel = getBackgroundSprite();
        const engine::Size size = panel->getContentSize();
        m_titleLabel = makeLabel(m_title, 24.0f);
        if (m_titleLabel != nullptr) {
            // Placed as a share of the panel's size and added to the panel, so the text moves with
            // it. On a 170-point panel the title sits at about 105 and the hint at 51.
            m_titleLabel->setPosition(size.width * 0.5f, size.height * 0.62f);
            panel->addChild(m_titleLabel);
        }
        engine::Label* hint = makeLabel("Tap outside or the cross to close", 13.0f);
        if (hint != nullptr) {
            hint->setPosition(size.width * 0.5f, size.height * 0.3f);
            panel->addChild(hint);
        }
    }

    // Runs once the panel has grown in: a nod of the title.
    void addActions() override {
        PopupLayer::addActions();
        if (m_titleLabel != nullptr) {
            // Swells to 1.15 and returns to normal size in 0.24 seconds; the nullptr ends the
            // argument list.
            m_titleLabel->runAction(engine::Sequence::create(engine::ScaleTo::create(0.12f, 1.15f),
                                                             engine::ScaleTo::create(0.12f, 1.0f),
                                                             nullptr));
        }
    }

private:
    std::string m_title;
    engine::Label* m_titleLabel = nullptr;
};

// The screen -------------------------------------------------------------------------

class DemoLayer : public TableLayer, public AvatarNodeDelegate {
public:
    static DemoLayer* create() {
        auto* layer = new DemoLayer();
        layer->autorelease();
        // addSprites() and openPopup() read these paths, so the art is drawn before the layer is
        // initialised.
        layer->m_art = drawArt();
        layer->initWithBackground("");
        return layer;
    }

    void addBackground() override {
        TableLayer::addBackground();
        // The order of -1 keeps the colour behind the children added with the default order.
        addChild(engine::LayerColor::create(engine::Color4B{180, 220, 245, 255}), -1);
    }

    void addSprites() override {
        TableLayer::addSprites();
        const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
        for (int i = 0; i < KitDemoScene::kAvatarCount; ++i) {
            // The conditional yields a string of its own, whose life the const reference extends
            // to the end of the loop pass.
            const std::string& picture = m_art.avatars.empty() ? std::string() : m_art.avatars[i];
            // No profile ids: the demo downloads nothing and shows the drawn defaults.
            AvatarNode* avatar = picture.empty() ? nullptr : AvatarNode::create("", picture);
            // An avatar without its picture, or without the circle to clip it, is left out and the
            // rest of the screen is still built.
            if (avatar == nullptr || m_art.circle.empty()) {
                continue;
            }
            avatar->setDelegate(this);
            // Tags count from 1 and come back in onAvatarClicked(), where they name the popup
            // "Avatar 1" and so on.
            avatar->setTag(i + 1);
            AvatarClipper* clipper = AvatarClipper::createWithMenuItem(this, avatar, m_art.circle);
            if (clipper != nullptr) {
                // Divides the width into one more part than there are avatars: on 375 points they
                // stand at 93.75, 187.5 and 281.25.
                clipper->setPosition({visible.width * (i + 1) / (KitDemoScene::kAvatarCount + 1),
                                      visible.height - 100.0f});
            }
        }
    }

    void addMenuItems() override {
        TableLayer::addMenuItems();
        const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
        engine::Sprite* normal = engine::Sprite::create();
        normal->setTextureRect(engine::Rect(0.0f, 0.0f, 180.0f, 44.0f));
        normal->setColor({60, 120, 200});
        engine::Sprite* pressed = engine::Sprite::create();
        pressed->setTextureRect(engine::Rect(0.0f, 0.0f, 180.0f, 44.0f));
        pressed->setColor({40, 90, 160});
        // The callback holds a bare pointer to the layer, so the button must not outlive it; it is
        // placed in the layer's own menu.
        m_popupButton = engine::MenuItemSprite::create(
            normal, pressed, [this](engine::Ref*) { openPopup("A popup"); });
        m_popupButton->setPosition(visible.width * 0.5f, visible.height - 170.0f);
        if (engine::Label* caption = makeLabel("Open a popup", 18.0f)) {
            // Half of the button's 180 x 44 points, in the button's own coordinates, which centres
            // the caption.
            caption->setPosition(90.0f, 22.0f);
            m_popupButton->addChild(caption, 1);
        }
        getMenu()->addChild(m_popupButton);
    }

    void addLabels() override {
        TableLayer::addLabels();
        const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
        if (engine::Label* title = makeLabel("Interface kit", 28.0f)) {
            title->setPosition(visible.width * 0.5f, visible.height - 32.0f);
            addChild(title);
        }
        m_status = makeLabel("Tap a row, an avatar or the button", 14.0f);
        if (m_status != nullptr) {
            m_status->setPosition(visible.width * 0.5f, 24.0f);
            addChild(m_status);
        }
    }

    void addTables() override {
        TableLayer::addTables();
        const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
        // Leaves 10 points at each side and, with the table's bottom at 50, 210 points above it
        // for the title, avatars and button: 667 gives a height of 407. On a very low screen the
        // height stops at one row.
        const engine::Size view(visible.width - 20.0f,
                                std::fmax(kRowHeight, visible.height - 260.0f));
        m_table =
            gameview::ext::TableView::create(view, KitDemoScene::kRowCount, engine::Vec2::ZERO,
                                             engine::Size(view.width, kRowHeight), this);
        m_table->setDelegate(this);
        m_table->addToParent(this, {10.0f, 50.0f});
    }

    TableRowCell* createTableCell(int& /*index*/) override {
        // The index is not needed, since any cell can serve any row once updateCell() has run. The
        // width comes from m_table, so cells can be made only after addTables() has stored it.
        return DemoRowCell::create(engine::Size(m_table->getViewSize().width, kRowHeight));
    }

    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override {
        TableLayer::tableCellTouched(table, cell);
        // Cell indices count from 0 and the status line from 1, so index 6 reads "Row 7 tapped".
        setStatus(engine::format("Row %zd tapped", cell->getIdx() + 1));
    }

    void onAvatarClicked(AvatarNode* node) override {
        openPopup(engine::format("Avatar %d", node->getTag()));
    }

    void openPopup(const std::string& title) {
        // The popup becomes a sibling of the layer when there is a parent, so it covers the whole
        // layer and sits under the scene, where getOpenPopup() looks. A layer without a parent
        // holds it itself.
        engine::Node* parent = getParent() != nullptr ? getParent() : this;
        DemoPopup* popup = DemoPopup::create(m_art, title);
        parent->addChild(popup, kPopupZOrder);
        const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
        popup->setBackgroundPosition({visible.width * 0.5f, visible.height * 0.5f});
        setStatus(title + " opened");
    }

    gameview::ext::TableView* getTable() const { return m_table; }
    engine::MenuItem* getPopupButton() const { return m_popupButton; }

private:
    void setStatus(const std::string& text) {
        // The status label is missing when its font could not be loaded; messages are then
        // dropped.
        if (m_status != nullptr) {
            m_status->setString(text);
        }
    }

    // Kept for the layer's whole life, because each new popup takes its panel and exit pictures
    // from here.
    DemoArt m_art;
    gameview::ext::TableView* m_table = nullptr;
    engine::MenuItemSprite* m_popupButton = nullptr;
    engine::Label* m_status = nullptr;
};

}  // namespace

KitDemoScene* KitDemoScene::create() {
    auto* scene = new KitDemoScene();
    return engine::autoreleasedIfInitialised(scene, scene->init());
}

bool KitDemoScene::init() {
    if (!engine::Scene::init()) {
        return false;
    }
    addChild(DemoLayer::create());
    return true;
}

gameview::ext::TableView* KitDemoScene::getTable() const {
    // Looked up on each call instead of stored, so a scene without the layer gives null and not a
    // stale pointer.
    DemoLayer* layer = engine::findChildOfType<DemoLayer>(this);
    return layer != nullptr ? layer->getTable() : nullptr;
}

engine::MenuItem* KitDemoScene::getPopupButton() const {
    DemoLayer* layer = engine::findChildOfType<DemoLayer>(this);
    return layer != nullptr ? layer->getPopupButton() : nullptr;
}

PopupLayer* KitDemoScene::getOpenPopup() const {
    // Searches by the base type, which also matches DemoPopup, a type that callers outside cannot
    // name.
    return engine::findChildOfType<PopupLayer>(this);
}
