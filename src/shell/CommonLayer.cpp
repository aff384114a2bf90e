#include "shell/CommonLayer.h"

#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerKeyboard.h"
#include "shell/VisibleRect.h"

namespace {

// Above every picture a screen lays out, so the buttons are always on top.
constexpr int kMenuZOrder = 99;

}  // namespace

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
    m_backGroundSprite = engine::Sprite::create(m_backgroundImage);
    if (m_backGroundSprite == nullptr) {
        // The engine has logged the missing picture; the screen goes on without a sky.
        return;
    }
    m_backGroundSprite->setPosition(VisibleRect::center());
    addChild(m_backGroundSprite);

    // Cover the visible width; only a picture that is already wide enough is fitted to the
    // height. The extra point hides a hairline of the clear colour at the edges.
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Size picture = m_backGroundSprite->getContentSize();
    float scale = 1.0f;
    if (visible.width > picture.width) {
        scale = (visible.width + 1.0f) / picture.width;
    } else if (visible.height > picture.height) {
        scale = (visible.height + 1.0f) / picture.height;
    }
    m_backGroundSprite->setScale(scale);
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
