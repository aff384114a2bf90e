/*
 * Builds the home screen and carries out what its buttons ask for. The play button is placed first
 * and the logo, the two switches and the rate button take their positions from it, so the order in
 * addMenuItems() matters. Presses arrive at homeMenuItemCallback(), which tells the items apart by
 * tag. The background name is picked once and shared through a static string, so pictures listed
 * ahead of time match the screen that is built next.
 */
#include "screens/HomeLayer.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/TransitionFade.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "gameplay/CloudSprite.h"
#include "gameplay/GameScene.h"
#include "platform/Random.h"
#include "screens/Browser.h"
#include "screens/Notice.h"
#include "screens/ScaleMenuItem.h"
#include "services/AdmobHelper.h"
#include "services/GamePage.h"
#include "services/GoogleAnalyticsHelper.h"
#include "services/PlayServicesUtil.h"
#include "settings/SoundManager.h"
#include "shell/GameKeys.h"
#include "shell/GameParams.h"
#include "shell/VisibleRect.h"

#include <algorithm>
#include <new>

namespace {

constexpr float kPressScale = 0.975f;
constexpr int kItemZOrder = 1;
// Clouds are made with the indices 0 to 5.
constexpr int kCloudCount = 6;
constexpr float kPlayFadeSeconds = 1.0f;
const engine::Color3B kSwitchOffTint(166, 166, 166);
const char* const kSwitchOffMark = "switch_off.png";

}  // namespace

HomeLayer* HomeLayer::create() {
    HomeLayer* layer = new (std::nothrow) HomeLayer();
    // The layer is autoreleased only after init() succeeds; until then this function owns it and
    // deletes it on failure. Deleting null, after a failed allocation, does nothing.
    if (layer != nullptr && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

engine::Scene* HomeLayer::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (scene == nullptr) {
        return nullptr;
    }
    // When the layer cannot be built the scene is still returned, without it; null means that the
    // scene itself failed.
    if (HomeLayer* layer = HomeLayer::create()) {
        scene->addChild(layer);
    }
    return scene;
}

// The items stay null until addMenuItems() makes them, and that can stop early, so the code that
// uses them later tests for null.
HomeLayer::HomeLayer() : m_playItem(nullptr), m_soundToggle(nullptr), m_musicToggle(nullptr) {}

HomeLayer::~HomeLayer() = default;

namespace {

// The sky chooseNextBackground() picked, until a home screen takes it.
std::string& nextBackground() {
    static std::string picked;
    return picked;
}

}  // namespace

// Repeated calls give the same name until init() uses it up. The lowest random bit picks the
// picture: 0 gives "bg_1.png" and 1 gives "bg_2.png".
std::string HomeLayer::chooseNextBackground() {
    if (nextBackground().empty()) {
        const unsigned int bit = platform::random32() & 1u;
        nextBackground() = engine::format("bg_%u.png", bit + 1u);
    }
    return nextBackground();
}

std::vector<engine::TextureCache::Ahead> HomeLayer::picturesShownFirst(const engine::Size& visible,
                                                                       float contentScale) {
    // This fixes the sky for the next home screen too: init() asks the same function and gets the
    // same name, so the picture listed here is the one shown.
    const std::string sky = chooseNextBackground();
    std::vector<engine::TextureCache::Ahead> pictures = {
        {sky, CommonLayer::backgroundPartFor(sky, visible, contentScale)}};
    // With six clouds the limit is min(6, 3) = 3, so the pictures of indices 0, 1 and 2 are
    // listed.
    for (int i = 0; i < std::min(kCloudCount, 3); ++i) {
        pictures.push_back({CloudSprite::pictureOf(i), {}});
    }
    for (const char* picture :
         {"play.png", "logo.png", "music.png", "sound.png", "rate.png", kSwitchOffMark}) {
        pictures.push_back({picture, {}});
    }
    return pictures;
}

bool HomeLayer::init() {
    initWithBackground(chooseNextBackground());
    // Cleared once the background is set, so that the next home screen picks afresh.
    nextBackground().clear();
    return true;
}

// Runs on entering the scene rather than in init(), so a layer that is built but not yet shown
// starts no music, advert or screen report.
void HomeLayer::onEnter() {
    CommonLayer::onEnter();
    com::vesk::plugin::PlayServicesUtil::sigin();
    SoundManager::getInstance()->playBackgroundMusic(SoundManager::kMainMusic);
    AdmobHelper::getInstance()->showAds(AdmobHelper::kBannerPosition);
    com::vesk::plugin::GoogleAnalyticsHelper::getInstance()->sendScreenView("Home Screen");
}

void HomeLayer::addSprites() {
    CommonLayer::addSprites();
    for (int i = 0; i < kCloudCount; ++i) {
        // A cloud that cannot be made is skipped and the others still appear. It joins the layer
        // before it is activated.
        if (CloudSprite* cloud = CloudSprite::create(i)) {
            addChild(cloud);
            cloud->active();
        }
    }
}

namespace {

// A switch: state 0 is the picture greyed and struck through (off), state 1 the picture as
// drawn (on). The stroke says "off" where a grey alone reads as a dim button.
engine::MenuItemToggle* makeSwitch(const std::string& picture, bool on,
                                   const engine::MenuCallback& callback) {
    // Both states use the same picture file, but as separate items, since the off one gets a tint
    // and a mark of its own.
    ScaleMenuItem* off = ScaleMenuItem::create(picture, kPressScale);
    ScaleMenuItem* onItem = ScaleMenuItem::create(picture, kPressScale);
    if (off == nullptr || onItem == nullptr) {
        return nullptr;
    }
    off->setColor(kSwitchOffTint);
    off->addChild(kSwitchOffMark);
    // The order of this list gives the indices their meaning: off is 0 and on is 1, and
    // homeMenuItemCallback() reads a non-zero index as on.
    engine::MenuItemToggle* toggle = engine::MenuItemToggle::createWithCallback(
        callback, std::vector<engine::MenuItem*>{off, onItem});
    if (toggle != nullptr) {
        toggle->setSelectedIndex(on ? 1 : 0);
        // Anchored at the top left corner, so the position given later is the switch's left edge
        // and top.
        toggle->setAnchorPoint(engine::Vec2(0.0f, 1.0f));
    }
    return toggle;
}

}  // namespace

void HomeLayer::addMenuItems() {
    CommonLayer::addMenuItems();
    const GameParams* params = GameParams::getInstance();
    SoundManager* sound = SoundManager::getInstance();
    engine::Menu* menu = getMenu();
    const engine::MenuCallback callback = [this](engine::Ref* sender) {
        homeMenuItemCallback(sender);
    };

    m_playItem = ScaleMenuItem::create("play.png", callback, kPressScale);
    // The rest of the menu is measured from the play button, so without it no logo, switch or rate
    // button is added.
    if (m_playItem == nullptr) {
        return;
    }
    const float playHeight = m_playItem->getContentSize().height;
    // Set below the centre by 1/2.5 of its height: a button 200 high sits 80 under the centre of
    // the screen.
    m_playItem->setPosition(VisibleRect::center() - engine::Vec2(0.0f, playHeight / 2.5f));
    menu->addChild(m_playItem, kItemZOrder, kTagPlay);

    // Called after the play button has its position, which the logo is stacked on.
    addLogo();

    const engine::Vec2 playPosition = m_playItem->getPosition();
    m_musicToggle = makeSwitch("music.png", sound->isMusicOn(), callback);
    if (m_musicToggle != nullptr) {
        // One play height below the button's position: with the button at y 320 and 200 high, the
        // top of the switch is at 120.
        m_musicToggle->setPosition(params->homeSwitchLeft, playPosition.y - playHeight);
        menu->addChild(m_musicToggle, kItemZOrder, kTagMusic);
    }

    m_soundToggle = makeSwitch("sound.png", sound->isSoundOn(), callback);
    if (m_soundToggle != nullptr && m_musicToggle != nullptr) {
        // Spaced by the music switch's width (not its height), as the screen was drawn.
        m_soundToggle->setPosition(
            m_musicToggle->getPosition() -
            engine::Vec2(0.0f, params->homeSwitchGap + m_musicToggle->getContentSize().width));
        menu->addChild(m_soundToggle, kItemZOrder, kTagSound);
    }

    ScaleMenuItem* rate = ScaleMenuItem::create("rate.png", callback, kPressScale);
    if (rate == nullptr) {
        return;
    }
    // Anchored at the top right corner, so homeRateRight is the distance from the button's right
    // edge to the right side of the visible area.
    rate->setAnchorPoint(engine::Vec2(1.0f, 1.0f));
    // Both choices give the same height, so the rate button lines up with the music switch's row
    // even when that switch could not be made.
    const float switchY =
        m_musicToggle != nullptr ? m_musicToggle->getPositionY() : playPosition.y - playHeight;
    rate->setPosition(VisibleRect::right().x - params->homeRateRight, switchY);
    menu->addChild(rate, kItemZOrder, kTagRate);
}

void HomeLayer::addLogo() {
    engine::Sprite* logo = engine::Sprite::create("logo.png");
    if (logo == nullptr || m_playItem == nullptr) {
        return;
    }
    const float playHeight = m_playItem->getContentSize().height;
    const float logoHeight = logo->getContentSize().height;
    // Half of each height plus the gap separates the two centres: a button 200 high, a logo 120
    // high and a gap of 15 give 100 + 60 + 15 = 175.
    logo->setPosition(m_playItem->getPosition() +
                      engine::Vec2(0.0f, playHeight / 2.0f + logoHeight / 2.0f +
                                             GameParams::getInstance()->homeLogoGap));
    addChild(logo);
}

void HomeLayer::onKeyPressed(engine::KeyCode keyCode, engine::Event* event) {
    // The null test comes before press(), and the event is stopped only when the menu accepts the
    // press; otherwise the key goes on to other listeners.
    if (game_keys::pressesTheMainButton(keyCode) && m_playItem != nullptr &&
        getMenu()->press(m_playItem)) {
        event->stopPropagation();
    }
}

void HomeLayer::homeMenuItemCallback(engine::Ref* sender) {
    SoundManager* sound = SoundManager::getInstance();
    // The click comes first, so switching sound off is still heard and switching it on
    // is not.
    sound->playSound(SoundManager::kButtonEffect);

    // The tag belongs to Node, not to Ref, so the sender is cast first; a null sender or one that
    // is no node ends here, after the click sound.
    const engine::Node* item = dynamic_cast<const engine::Node*>(sender);
    if (item == nullptr) {
        return;
    }
    switch (item->getTag()) {
    case kTagPlay: {
        // The game scene is built before anything is replaced, so a failure leaves the player on
        // the home screen.
        engine::Scene* game = GameScene::create();
        if (game == nullptr) {
            engine::logError("HomeLayer: the game scene could not be built");
            return;
        }
        engine::Director::getInstance()->replaceScene(
            engine::TransitionFade::create(kPlayFadeSeconds, game));
        break;
    }
    case kTagSound:
        // The toggle has already moved to the state the player chose.
        sound->setSoundOn(m_soundToggle != nullptr && m_soundToggle->getSelectedIndex() != 0);
        break;
    // Read like the sound switch, after the toggle has moved; the call also names the home
    // screen's track.
    case kTagMusic:
        sound->setMusicOn(m_musicToggle != nullptr && m_musicToggle->getSelectedIndex() != 0,
                          SoundManager::kMainMusic, true);
        break;
    case kTagRate:
        // Only the game's own page: a build given none says so, and nothing opens.
        if (GamePage::exists()) {
            Browser::open(GamePage::getAddress());
        } else {
            Notice::show("This version has no rating page");
        }
        // Sent for a press of the button whether a page was opened or only the notice was shown.
        com::vesk::plugin::GoogleAnalyticsHelper::getInstance()->sendEvent(
            "Common Category", "Rate Click", "Button Click", 0);
        break;
    default:
        break;
    }
}
