#include "screens/PopupLayer.h"

#include "engine/action/CallFunc.h"
#include "engine/action/FadeIn.h"
#include "engine/action/FadeOut.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/action/Spawn.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"

namespace {

constexpr float kAnimationSeconds = 0.1f;
constexpr float kClosedScale = 0.75f;
constexpr uint8_t kOpeningOpacity = 150;
constexpr uint8_t kDimmingOpacity = 150;
// The dimming rectangle is a frame in device pixels, centred on the layer's origin and
// doubled, so it reaches past every edge of the visible area whatever the design scale.
constexpr float kDimmingScale = 2.0f;
// Above anything a subclass puts on the panel's menu.
constexpr int kExitButtonZOrder = 1000;

}  // namespace

PopupLayer* PopupLayer::create(std::string backgroundImage, std::string exitImage,
                               std::string exitPressedImage, const engine::Vec2& exitPosition) {
    PopupLayer* layer = new PopupLayer();
    layer->autorelease();
    layer->initWithPictures(backgroundImage, exitImage, exitPressedImage, exitPosition);
    return layer;
}

PopupLayer::PopupLayer() = default;

PopupLayer::~PopupLayer() = default;

bool PopupLayer::initWithPictures(const std::string& backgroundImage, const std::string& exitImage,
                                  const std::string& exitPressedImage,
                                  const engine::Vec2& exitPosition) {
    engine::Layer::init();
    setPosition(0.0f, 0.0f);
    m_backgroundImage = backgroundImage;
    m_exitImage = exitImage;
    m_exitPressedImage = exitPressedImage;
    m_exitPosition = exitPosition;

    setBackground();
    addMenuItems();
    addSprites();
    addLabels();
    addProgressBars();
    addTables();
    initTouch();
    return true;
}

engine::Menu* PopupLayer::getPopupMenu() const {
    return m_popupMenu;
}

engine::Sprite* PopupLayer::getBackgroundSprite() const {
    return m_backgroundSprite;
}

void PopupLayer::initTouch() {
    // Bound to this layer, the listener goes with it, so the lambdas never outlive `this`.
    m_touchListener = engine::EventListenerTouchOneByOne::create();
    m_touchListener->setSwallowTouches(true);
    m_touchListener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchBegan(touch, event);
    };
    m_touchListener->onTouchMoved = [this](engine::Touch* touch, engine::Event* event) {
        onTouchMoved(touch, event);
    };
    m_touchListener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) {
        onTouchEnded(touch, event);
    };
    m_touchListener->onTouchCancelled = [this](engine::Touch* touch, engine::Event* event) {
        onTouchCancelled(touch, event);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_touchListener, this);
}

void PopupLayer::addSprites() {}

void PopupLayer::addLabels() {}

void PopupLayer::addTables() {}

void PopupLayer::addMenuItems() {
    m_popupMenu = engine::Menu::create();
    m_popupMenu->setAnchorPoint(engine::Vec2::ZERO);
    m_popupMenu->setPosition(0.0f, 0.0f);

    if (!m_exitImage.empty()) {
        if (m_exitPressedImage.empty()) {
            m_exitPressedImage = m_exitImage;
        }
        engine::Sprite* normal = engine::Sprite::create(m_exitImage);
        engine::Sprite* selected = engine::Sprite::create(m_exitPressedImage);
        // A missing picture has been logged by the engine; the popup still closes by a
        // touch outside its panel, so it goes on without the button.
        if (normal != nullptr) {
            m_exitMenuItem = engine::MenuItemSprite::create(
                normal, selected, [this](engine::Ref* sender) { exitMenuItemCallback(sender); });
        }
        if (m_exitMenuItem != nullptr) {
            m_exitMenuItem->setPosition(m_exitPosition);
            m_popupMenu->addChild(m_exitMenuItem, kExitButtonZOrder);
        }
    }
    m_backgroundSprite->addChild(m_popupMenu);
}

void PopupLayer::addProgressBars() {}

void PopupLayer::addActions() {}

void PopupLayer::onActionShowFinished() {
    addActions();
}

void PopupLayer::show() {
    m_backgroundSprite->setScale(kClosedScale);
    m_backgroundSprite->setOpacity(kOpeningOpacity);
    m_backgroundSprite->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::ScaleTo::create(kAnimationSeconds, 1.0f),
                              engine::FadeIn::create(kAnimationSeconds), nullptr),
        engine::CallFunc::create([this]() { onActionShowFinished(); }), nullptr));
}

void PopupLayer::hide() {
    // A second hide() during the closing runs a second sequence on the panel; the first
    // removal's clean-up stops it before it can remove the layer again.
    m_backgroundSprite->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::ScaleTo::create(kAnimationSeconds, kClosedScale),
                              engine::FadeOut::create(kAnimationSeconds), nullptr),
        engine::CallFunc::create([this]() { removeFromParentAndCleanup(true); }), nullptr));
}

void PopupLayer::exitMenuItemCallback(engine::Ref* /*sender*/) {
    hide();
}

void PopupLayer::setBackground() {
    const engine::Size frame = engine::Director::getInstance()->getWinSizeInPixels();
    engine::Sprite* dimming = engine::Sprite::create();
    dimming->setTextureRect(engine::Rect(0.0f, 0.0f, frame.width, frame.height));
    dimming->setColor(engine::Color3B::BLACK);
    dimming->setOpacity(kDimmingOpacity);
    dimming->setPosition(0.0f, 0.0f);
    dimming->setScale(kDimmingScale);
    addChild(dimming);

    if (!m_backgroundImage.empty()) {
        m_backgroundSprite = engine::Sprite::create(m_backgroundImage);
    }
    // No picture, or one that did not load (the engine logged it): an empty panel, whose
    // rectangle holds no touch, so any touch closes the popup.
    if (m_backgroundSprite == nullptr) {
        m_backgroundSprite = engine::Sprite::create();
    }
    addChild(m_backgroundSprite);
}

void PopupLayer::setBackgroundPosition(const engine::Vec2& position) {
    m_backgroundSprite->setPosition(position);
}

void PopupLayer::onEnter() {
    engine::Layer::onEnter();
    show();
}

bool PopupLayer::onTouchBegan(engine::Touch* touch, engine::Event* /*event*/) {
    if (m_backgroundSprite == nullptr) {
        return true;
    }
    const engine::Vec2 local = m_backgroundSprite->convertToNodeSpace(touch->getLocation());
    const engine::Size panel = m_backgroundSprite->getTextureRect().size;
    const engine::Rect area(0.0f, 0.0f, panel.width, panel.height);
    // An empty panel holds no touch at all, not even the one point of its zero rectangle.
    const bool inside = panel.width > 0.0f && panel.height > 0.0f && area.containsPoint(local);
    if (!inside) {
        hide();
    }
    return true;
}

void PopupLayer::onTouchMoved(engine::Touch* /*touch*/, engine::Event* /*event*/) {}

void PopupLayer::onTouchEnded(engine::Touch* /*touch*/, engine::Event* /*event*/) {}

void PopupLayer::onTouchCancelled(engine::Touch* /*touch*/, engine::Event* /*event*/) {}
