#include "shell/CommonLayer.h"

#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/scene/TextureCache.h"
#include "shell/VisibleRect.h"

namespace {

// Above every picture a screen lays out, so the buttons are always on top.
constexpr int kMenuZOrder = 99;

// Kept beyond each visible edge of a background, in points: what a smooth scale reads
// of the pixels next to the edge.
constexpr float kBackgroundMargin = 2.0f;

// The scale that fits a `picture` to the `visible` area: only one axis decides, the height
// only for a picture already at least as wide as the visible area.
float backgroundScale(const engine::Size& visible, const engine::Size& picture) {
    if (picture.width <= 0.0f || picture.height <= 0.0f) {
        return 1.0f;
    }
    if (visible.width > picture.width) {
        return (visible.width + 1.0f) / picture.width;
    }
    if (visible.height > picture.height) {
        return (visible.height + 1.0f) / picture.height;
    }
    return 1.0f;
}

// The middle of a `picture` drawn at `scale` over the middle of the `visible` area: all
// that can ever be seen of it, since a background never moves.
engine::PicturePart visibleMiddle(const engine::Size& visible, const engine::Size& picture,
                                  float scale) {
    engine::PicturePart part;
    if (picture.width > 0.0f && picture.height > 0.0f && scale > 0.0f) {
        part.wideShare = (visible.width + 2.0f * kBackgroundMargin) / (picture.width * scale);
        part.highShare = (visible.height + 2.0f * kBackgroundMargin) / (picture.height * scale);
    }
    return part;
}

}  // namespace

engine::PicturePart CommonLayer::backgroundPartFor(const std::string& picture,
                                                   const engine::Size& visible,
                                                   float contentScale) {
    const engine::Size pixels = engine::TextureCache::getInstance()->measureImage(picture);
    const engine::Size measured(pixels.width / contentScale, pixels.height / contentScale);
    return visibleMiddle(visible, measured, backgroundScale(visible, measured));
}

CommonLayer* CommonLayer::create() {
    CommonLayer* layer = new CommonLayer();
    layer->autorelease();
    layer->initWithBackground("");
    return layer;
}

CommonLayer::CommonLayer() : m_menu(nullptr), m_backgroundImage(), m_backGroundSprite(nullptr) {}

CommonLayer::~CommonLayer() = default;

bool CommonLayer::initWithBackground(const std::string& backgroundImage) {
    engine::Layer::init();
    setBackgroundImage(backgroundImage);
    addBackground();
    addSprites();
    addMenus();
    addMenuItems();
    addLabels();
    addProgressBars();
    addTables();
    addActions();

    // Bound to this layer, the listener is heard only while the layer is in the running
    // scene and goes away with it; the lambda never outlives `this`.
    engine::EventListenerKeyboard* listener = engine::EventListenerKeyboard::create();
    listener->onKeyPressed = [this](engine::KeyCode keyCode, engine::Event* event) {
        onKeyPressed(keyCode, event);
    };
    listener->onKeyReleased = [this](engine::KeyCode keyCode, engine::Event* event) {
        onKeyReleased(keyCode, event);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void CommonLayer::onBackPressed() {}

engine::Size CommonLayer::getBackgroundSize() {
    return m_backGroundSprite != nullptr ? m_backGroundSprite->getContentSize()
                                         : engine::Size::ZERO;
}

engine::Menu* CommonLayer::getMenu() const {
    return m_menu;
}

std::string CommonLayer::getBackgroundImage() const {
    return m_backgroundImage;
}

void CommonLayer::setBackgroundImage(std::string backgroundImage) {
    m_backgroundImage = std::move(backgroundImage);
}

engine::Sprite* CommonLayer::getBackGroundSprite() const {
    return m_backGroundSprite;
}

void CommonLayer::setBackGroundSprite(engine::Sprite* sprite) {
    m_backGroundSprite = sprite;
}

void CommonLayer::addSprites() {}

void CommonLayer::addLabels() {}

void CommonLayer::addMenuItems() {}

void CommonLayer::addMenus() {
    m_menu = engine::Menu::create();
    m_menu->setAnchorPoint(engine::Vec2::ZERO);
    m_menu->setPosition(0.0f, 0.0f);
    addChild(m_menu, kMenuZOrder);
}

void CommonLayer::addProgressBars() {}

void CommonLayer::addTables() {}

void CommonLayer::addActions() {}

void CommonLayer::addBackground() {
    if (m_backgroundImage.empty()) {
        return;
    }
    // The picture is measured before it is decoded, so that only the part the screen can
    // show is held: a tall sky is half again the screen.
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(
        m_backgroundImage,
        backgroundPartFor(m_backgroundImage, visible, director->getContentScaleFactor()));
    m_backGroundSprite = texture != nullptr ? engine::Sprite::createWithTexture(texture) : nullptr;
    if (m_backGroundSprite == nullptr) {
        // The engine has logged the missing picture; the screen goes on without a sky.
        return;
    }
    m_backGroundSprite->setPosition(VisibleRect::center());
    addChild(m_backGroundSprite);

    // Cover the visible width; only a picture that is already wide enough is fitted to the
    // height. The extra point hides a hairline of the clear colour at the edges.
    m_backGroundSprite->setScale(backgroundScale(visible, m_backGroundSprite->getContentSize()));
}

bool CommonLayer::onTouchBegan(engine::Touch* /*touch*/, engine::Event* /*event*/) {
    return true;
}

void CommonLayer::onTouchMoved(engine::Touch* /*touch*/, engine::Event* /*event*/) {}

void CommonLayer::onTouchEnded(engine::Touch* /*touch*/, engine::Event* /*event*/) {}

void CommonLayer::onTouchCancelled(engine::Touch* /*touch*/, engine::Event* /*event*/) {}

void CommonLayer::onKeyPressed(engine::KeyCode /*keyCode*/, engine::Event* /*event*/) {}

void CommonLayer::onKeyReleased(engine::KeyCode keyCode, engine::Event* /*event*/) {
    if (keyCode == engine::KeyCode::Back) {
        onBackPressed();
    }
}
