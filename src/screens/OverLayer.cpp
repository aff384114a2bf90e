/*
 * Builds the game-over layer, answers its four buttons and brings the banner back after a delay.
 * The build steps depend on one another: addMenus() creates the replay button and the box, and
 * then addMenuItems() lays its row out from the button while addLabels() puts the scores into the
 * box. When either of those parts could not be made its pointer stays null, and the steps that
 * need it return early. The buttons share one call-back that goes by menu tag, and the key handler
 * reaches the same call-back by pressing the replay item. Replay works only while the layer is a
 * child of the game layer.
 */
#include "screens/OverLayer.h"

#include "GameConfig.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/Sequence.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/TransitionFade.h"
#include "engine/plugin/SocialAgent.h"
#include "engine/scene/Menu.h"
#include "gameplay/GameLayer.h"
#include "gameplay/User.h"
#include "screens/HomeLayer.h"
#include "screens/Notice.h"
#include "screens/ScaleMenuItem.h"
#include "screens/ScoreCard.h"
#include "services/AdmobHelper.h"
#include "services/GamePage.h"
#include "services/GoogleAnalyticsHelper.h"
#include "services/PlayServicesUtil.h"
#include "shell/Defines.h"
#include "shell/GameKeys.h"
#include "shell/GameParams.h"
#include "shell/VisibleRect.h"

#include <new>
#include <string>

namespace {

constexpr float kPressScale = 0.975f;
constexpr float kBannerDelaySeconds = 2.5f;
constexpr float kHomeFadeSeconds = 1.5f;
constexpr int kScoresPerMedal = 20;
const engine::Color4B kOutlineColor(190, 138, 44, 255);
constexpr int kOutlineWidth = 2;

// These values order siblings only. Replay, leaderboard, share and home are children of the menu,
// the box and title are children of the layer, and the two score labels are children of the box,
// so a number from one group says nothing about another.
constexpr int kReplayZOrder = 8;
constexpr int kBoxZOrder = 6;
constexpr int kTitleZOrder = 7;
constexpr int kLeaderboardZOrder = 2;
constexpr int kShareZOrder = 9;
constexpr int kHomeZOrder = 1;
constexpr int kScoreZOrder = 16;
constexpr int kBestZOrder = 14;

com::vesk::plugin::GoogleAnalyticsHelper* analytics() {
    return com::vesk::plugin::GoogleAnalyticsHelper::getInstance();
}

void sendButtonEvent(const char* action) {
    analytics()->sendEvent("Common Category", action, "Button Click", 0);
}

// Returns null when the font cannot give a label, so callers test the result before placing it.
// The middle anchor keeps the number centred on its position however many digits it has.
engine::Label* makeScoreLabel(int value) {
    engine::Label* label =
        engine::Label::createWithTTF(std::to_string(value), GameParams::kFontFile,
                                     GameParams::getInstance()->fontSize3, engine::Size::ZERO);
    if (label != nullptr) {
        label->enableOutline(kOutlineColor, kOutlineWidth);
        label->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    }
    return label;
}

}  // namespace

// The layer is autoreleased before it is built, so a caller that wants to keep it has to add it to
// a parent or retain it. init() returns true in every case, which is why its result is not tested.
OverLayer* OverLayer::create() {
    OverLayer* layer = new (std::nothrow) OverLayer();
    if (layer == nullptr) {
        return nullptr;
    }
    layer->autorelease();
    layer->init();
    return layer;
}

// The scene comes back empty when the layer cannot be allocated, and null when the scene itself
// cannot. In such a scene the parent is no GameLayer, so the replay button only logs a warning.
engine::Scene* OverLayer::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (scene != nullptr) {
        if (OverLayer* layer = OverLayer::create()) {
            scene->addChild(layer);
        }
    }
    return scene;
}

OverLayer::OverLayer()
    : m_scoreLabel(nullptr),
      m_bestLabel(nullptr),
      m_medal(nullptr),
      m_box(nullptr),
      m_title(nullptr),
      m_replayItem(nullptr) {}

OverLayer::~OverLayer() = default;

bool OverLayer::init() {
    initWithBackground(Defines::id.imgOverBg);
    return true;
}

void OverLayer::onEnter() {
    CommonLayer::onEnter();
    AdmobHelper::getInstance()->hideAds();
    analytics()->sendScreenView("Game Over Screen");
}

bool OverLayer::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    return CommonLayer::onTouchBegan(touch, event);
}

void OverLayer::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    CommonLayer::onTouchMoved(touch, event);
}

void OverLayer::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    CommonLayer::onTouchEnded(touch, event);
}

void OverLayer::onTouchCancelled(engine::Touch* touch, engine::Event* event) {
    CommonLayer::onTouchCancelled(touch, event);
}

void OverLayer::addSprites() {
    CommonLayer::addSprites();
}

const std::string& OverLayer::medalPicture(int score) {
    // Whole-number division picks the step: 19 / 20 is 0 (plain), 39 / 20 is 1 (bronze), 59 / 20
    // is 2 (silver) and 60 / 20 is 3 (gold). Higher levels stay gold, and a negative score falls
    // through to plain.
    const int level = score / kScoresPerMedal;
    if (level > 2) {
        return Defines::id.imgEggGold;
    }
    if (level > 1) {
        return Defines::id.imgEggSilver;
    }
    if (level > 0) {
        return Defines::id.imgEggBronze;
    }
    return Defines::id.imgEggDefault;
}

// The order matters: the box takes its height from the replay button's position, the title takes
// its own from the box, and the medal becomes the box's child. Returning early leaves m_box null,
// which addLabels() checks for.
void OverLayer::addMenus() {
    CommonLayer::addMenus();
    const engine::MenuCallback callback = [this](engine::Ref* sender) {
        overMenuItemCallback(sender);
    };
    const GameParams* params = GameParams::getInstance();
    const engine::Vec2 center = VisibleRect::center();

    m_replayItem = ScaleMenuItem::create(Defines::id.imgReplay, callback, kPressScale);
    if (m_replayItem == nullptr) {
        return;
    }
    const float replayHeight = m_replayItem->getContentSize().height;
    // Dividing by 2.5 rather than 2 lowers the button by a little less than half its height: one
    // 100 points tall goes 40 points below the screen's centre.
    m_replayItem->setPosition(center - engine::Vec2(0.0f, replayHeight / 2.5f));
    getMenu()->addChild(m_replayItem, kReplayZOrder, kTagReplay);

    // The box stands on the replay button's centre line; the title sits above the box.
    m_box = engine::Sprite::create(Defines::id.imgOverBox);
    if (m_box == nullptr) {
        return;
    }
    const float boxHeight = m_box->getContentSize().height;
    // With the button at y 300 and a box 200 points tall, the box is centred at 400, so its lower
    // edge lies at 300 and the button overlaps it.
    m_box->setPosition(center.x, m_replayItem->getPositionY() + boxHeight / 2.0f);
    addChild(m_box, kBoxZOrder);

    m_title = engine::Sprite::create(Defines::id.imgOverText);
    if (m_title != nullptr) {
        const float titleHeight = m_title->getContentSize().height;
        // Carrying on with that box, whose top is at 500, a title 60 points tall with a gap of 10
        // is centred at 500 + 30 + 10 = 540.
        m_title->setPosition(center.x, m_box->getPositionY() + boxHeight / 2.0f +
                                           titleHeight / 2.0f + params->overTitleGap);
        addChild(m_title, kTitleZOrder);
    }

    m_medal = engine::Sprite::create(medalPicture(User::getInstance()->getScore()));
    if (m_medal != nullptr) {
        // As the medal is a child of the box, this position is in the box's coordinates and moves
        // with it.
        m_medal->setPosition(params->overMedalPosition);
        m_box->addChild(m_medal);
    }
}

// Needs the replay button from addMenus(), whose position and size the row is measured from.
void OverLayer::addMenuItems() {
    CommonLayer::addMenuItems();
    if (m_replayItem == nullptr) {
        return;
    }
    const engine::MenuCallback callback = [this](engine::Ref* sender) {
        overMenuItemCallback(sender);
    };
    const GameParams* params = GameParams::getInstance();
    engine::Menu* menu = getMenu();
    const float centerX = VisibleRect::center().x;

    ScaleMenuItem* leaderboard =
        ScaleMenuItem::create(Defines::id.imgLeaderboard, callback, kPressScale);
    ScaleMenuItem* share = ScaleMenuItem::create(Defines::id.imgShare, callback, kPressScale);
    ScaleMenuItem* home = ScaleMenuItem::create(Defines::id.imgHome, callback, kPressScale);
    // All three buttons are made before the first is added, so the row appears complete or not at
    // all.
    if (leaderboard == nullptr || share == nullptr || home == nullptr) {
        return;
    }

    // One row under the replay button: home, leaderboard in the middle, share.
    const engine::Size replaySize = m_replayItem->getContentSize();
    const engine::Size leaderboardSize = leaderboard->getContentSize();
    // A replay button 100 points tall at y 300, a leaderboard button 60 tall and a gap of 10 give
    // 300 - 50 - 30 - 10 = 210.
    const float rowY = m_replayItem->getPositionY() - replaySize.height / 2.0f -
                       leaderboardSize.height / 2.0f - params->overLeaderboardGap;
    leaderboard->setPosition(centerX, rowY);
    menu->addChild(leaderboard, kLeaderboardZOrder, kTagLeaderboard);

    // Half of each width plus the gap keeps the edges apart by exactly the gap: from x 360, widths
    // of 100 and 80 and a gap of 20 give 360 + 50 + 40 + 20 = 470. Home mirrors this to the left
    // with its own width.
    share->setPosition(leaderboard->getPositionX() + leaderboardSize.width / 2.0f +
                           share->getContentSize().width / 2.0f + params->overButtonGap,
                       rowY);
    menu->addChild(share, kShareZOrder, kTagShare);

    home->setPosition(leaderboard->getPositionX() - leaderboardSize.width / 2.0f -
                          home->getContentSize().width / 2.0f - params->overButtonGap,
                      rowY);
    menu->addChild(home, kHomeZOrder, kTagHome);
}

// The scores are read once, here, so the labels do not follow later changes in User. Both
// positions are in the box's coordinates.
void OverLayer::addLabels() {
    CommonLayer::addLabels();
    if (m_box == nullptr) {
        return;
    }
    User* user = User::getInstance();
    const GameParams* params = GameParams::getInstance();
    m_scoreLabel = makeScoreLabel(user->getScore());
    if (m_scoreLabel != nullptr) {
        m_scoreLabel->setPosition(params->overScorePosition);
        m_box->addChild(m_scoreLabel, kScoreZOrder);
    }
    m_bestLabel = makeScoreLabel(user->getBestScore());
    if (m_bestLabel != nullptr) {
        m_bestLabel->setPosition(params->overBestPosition);
        m_box->addChild(m_bestLabel, kBestZOrder);
    }
}

void OverLayer::addProgressBars() {
    CommonLayer::addProgressBars();
}

void OverLayer::addTables() {
    CommonLayer::addTables();
}

void OverLayer::addActions() {
    CommonLayer::addActions();
    // The banner was hidden on entering; it comes back unless a replay removed the layer
    // first (the clean-up stops this sequence, and the game layer asks for it itself).
    runAction(engine::Sequence::create(
        engine::DelayTime::create(kBannerDelaySeconds), engine::CallFunc::create([] {
            AdmobHelper::getInstance()->showAds(AdmobHelper::kBannerPosition);
        }),
        nullptr));
}

// The tests run left to right: press() has an effect, so it comes last, after the key and the null
// check. When it returns false the event goes on to other listeners.
void OverLayer::onKeyPressed(engine::KeyCode keyCode, engine::Event* event) {
    // Stopped, so the game behind, playing again after the replay, does not take the same
    // press for a jump.
    if (game_keys::pressesTheMainButton(keyCode) && m_replayItem != nullptr &&
        getMenu()->press(m_replayItem)) {
        event->stopPropagation();
    }
}

// A sender that is null or not a node gives a null cast and is ignored, as is an unknown tag.
void OverLayer::overMenuItemCallback(engine::Ref* sender) {
    const engine::Node* item = dynamic_cast<const engine::Node*>(sender);
    if (item == nullptr) {
        return;
    }
    switch (item->getTag()) {
    case kTagReplay: {
        GameLayer* game = dynamic_cast<GameLayer*>(getParent());
        if (game == nullptr) {
            engine::logWarning("OverLayer: replay needs the game layer as parent; ignored");
            return;
        }
        game->updateResetGame();
        // This comes last because removal may free the layer, so no member may be touched after
        // it. The game is reset first, while the layer still holds its place in the tree.
        removeFromParentAndCleanup(true);
        break;
    }
    case kTagHome: {
        engine::Scene* home = HomeLayer::createScene();
        // Without a home scene the player stays on this screen, but the click is still reported.
        if (home != nullptr) {
            engine::Director::getInstance()->replaceScene(
                engine::TransitionFade::create(kHomeFadeSeconds, home));
        }
        sendButtonEvent("Home Click");
        break;
    }
    case kTagLeaderboard:
        com::vesk::plugin::PlayServicesUtil::showLeaderboard(config::kLeaderboardId);
        sendButtonEvent("Leaderboard Click");
        break;
    case kTagShare:
        shareScore();
        sendButtonEvent("Share Click");
        break;
    default:
        break;
    }
}

void OverLayer::shareScore() {
    User* user = User::getInstance();
    if (engine::plugin::SocialAgent::getInstance()->hasNetwork()) {
        user->shareFacebook();  // the network's own dialog, with the game's page
        return;
    }
    // No social network here: the score card the phone would share is kept as a picture,
    // and the network's web share page opens only for a page of the game's own.
    Notice::show(ScoreCard::handOver(ScoreCard::save(user->getScore())));
    // The notice is already up by now, so one raised in the same frame while the page is being
    // opened is added to it as another line.
    if (GamePage::exists()) {
        user->shareFacebook();
    }
}
