/*
 * Runs the game round: it builds the sky, labels, egg and a ladder of nests, turns taps and keys
 * into jumps, and reacts to what the egg and nests report. EggSprite judges landings and deaths
 * and calls back here; a landing can scroll the nests and score, a death ends the round. Nests are
 * reused: a disabled one is relinked on top of the ladder. startEgg sets the state to Playing and
 * updateGameOver to Over, and a jump needs Playing. updateResetGame starts another round with the
 * same egg and nests.
 */
#include "gameplay/GameLayer.h"

#include "engine/action/CallFunc.h"
#include "engine/action/FadeOut.h"
#include "engine/action/Sequence.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Sprite.h"
#include "gameplay/EggSprite.h"
#include "gameplay/NestSprite.h"
#include "gameplay/User.h"
#include "platform/Random.h"
#include "screens/OverLayer.h"
#include "services/AdmobHelper.h"
#include "services/GoogleAnalyticsHelper.h"
#include "settings/SoundManager.h"
#include "shell/GameKeys.h"
#include "shell/GameParams.h"
#include "shell/VisibleRect.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

constexpr int kEggZOrder = 2;
constexpr int kEggTag = 2;
constexpr int kNestZOrder = 3;
constexpr int kNestTag = 3;
constexpr int kLabelZOrder = 10;
constexpr int kOverLayerZOrder = 1000;
const char* const kScreenName = "Main Game Screen";
const engine::Color4B kOutline(190, 138, 44, 255);
constexpr const char* kJumpHint = "Tap, click or press Space to jump";
// Of the visible width and height: readable on every profile, above the column's start.
constexpr float kHintFontPart = 0.05f;
constexpr float kHintHeightPart = 0.72f;
constexpr float kHintFadeSeconds = 0.3f;

// Kept outside any layer, so the request can be made before the layer it is meant for exists.
// addLabels clears it when it tries to make the hint; if a score label fails, addLabels returns
// earlier and the request waits for the next layer.
bool& jumpHintWanted() {
    static bool wanted = false;
    return wanted;
}

}  // namespace

void GameLayer::showJumpHintInNextGame() {
    jumpHintWanted() = true;
}

GameLayer* GameLayer::create() {
    auto* layer = new GameLayer();
    return engine::autoreleasedIfInitialised(layer, layer->init());
}

bool GameLayer::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    setState(GameState::Init);
    m_nests.clear();

    addSprites();
    addLabels();
    // The egg comes before the nests because addNests ends by seating it: setNestPositions calls
    // startEgg, which uses m_egg unchecked. Hence the null check in between.
    addEgg();
    if (m_egg == nullptr) {
        engine::logError("GameLayer: cannot make the egg (\"egg.png\"); no game without it");
        return false;
    }
    addNests();
    if (m_nests.size() < 2) {
        engine::logError("GameLayer: cannot make the nests (\"nest.png\"); no game without them");
        return false;
    }
    addActions();

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchBegan(touch, event);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyPressed = [this](engine::KeyCode keyCode, engine::Event* event) {
        onKeyPressed(keyCode, event);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

void GameLayer::onEnter() {
    engine::Layer::onEnter();
    // User is shared and outlives the layer, so an earlier round's score must be cleared to agree
    // with the label's initial "0".
    User::getInstance()->setScore(0);
    AdmobHelper::getInstance()->showAds(AdmobHelper::kBannerPosition);
    com::vesk::plugin::GoogleAnalyticsHelper::getInstance()->sendScreenView(kScreenName);
}

void GameLayer::onExit() {
    engine::Layer::onExit();
}

bool GameLayer::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    (void)touch;
    (void)event;
    jumpIfReady();
    return true;
}

void GameLayer::onKeyPressed(engine::KeyCode keyCode, engine::Event* event) {
    // Propagation stops only when the key started a jump; otherwise, as after game over, other
    // listeners can still receive it.
    if (game_keys::jumps(keyCode) && jumpIfReady()) {
        event->stopPropagation();
    }
}

bool GameLayer::jumpIfReady() {
    // The egg's state refuses input while it is Jumping or Falling, the game state refuses it
    // before the round starts and after it ends. Touch and keys share both tests.
    if (!m_egg->isAvailabel() || getState() != GameState::Playing) {
        return false;
    }
    SoundManager::getInstance()->playSound(SoundManager::kJumpEffect);
    m_egg->doJump();
    if (m_jumpHint != nullptr) {
        // Learnt: the hint goes with the first jump.
        engine::Label* hint = m_jumpHint;
        // Cleared before the fade starts, so another jump during those 0.3 seconds finds no hint
        // and cannot queue a second removal.
        m_jumpHint = nullptr;
        hint->runAction(engine::Sequence::create(
            engine::FadeOut::create(kHintFadeSeconds),
            engine::CallFunc::create([hint] { hint->removeFromParentAndCleanup(true); }), nullptr));
    }
    return true;
}

void GameLayer::onEggWillDie() {}

void GameLayer::onEggDidDie() {
    updateGameOver();
}

// Called by EggSprite::land once the egg's current and target nests are updated. A landing above a
// quarter of the visible height scrolls the nests down by the excess and scores: with the top at
// 960 the line is 240, so an egg at 392 moves them by 152. At or below the line there is neither
// scroll nor score.
void GameLayer::onEggOnNest(NestSprite* nest) {
    (void)nest;
    SoundManager::getInstance()->playSound(SoundManager::kLandingEffect);
    const float quarter = VisibleRect::top().y / 4;
    const float eggY = m_egg->getPositionY();
    if (eggY <= quarter) {
        return;
    }
    const float distance = eggY - quarter;
    for (NestSprite* each : m_nests) {
        each->doMoveDown(distance);
    }
    User* user = User::getInstance();
    user->increaseScore();
    if (m_scoreLabel != nullptr) {
        m_scoreLabel->setString(std::to_string(user->getScore()));
    }
}

void GameLayer::onNestPassed(NestSprite* nest) {
    (void)nest;
}

// Makes the nest the new top of the ladder, moving against the old top so that neighbours
// alternate. The old top's upward link is what later gives EggSprite::land its next target.
// m_topNest changes last because the lines before it still need the old top.
void GameLayer::onNestDisable(NestSprite* nest) {
    nest->setLeftDirection(!m_topNest->isLeftDirection());
    nest->setAbove(nullptr);
    nest->setBelow(m_topNest);
    m_topNest->setAbove(nest);
    // Above where the top nest comes to rest: it may not have made the last step of its own
    // scroll yet in this frame.
    nest->doMoveUp(m_topNest->getRestingPositionY() + GameParams::getInstance()->nestSpacing,
                   false);
    m_topNest = nest;
}

GameState GameLayer::getState() {
    return m_state;
}

void GameLayer::setState(GameState state) {
    m_state = state;
}

void GameLayer::addSprites() {
    const GameParams* params = GameParams::getInstance();
    const engine::Vec2 positions[] = {params->cloudPosition1, params->cloudPosition2,
                                      params->cloudPosition3};
    for (int i = 0; i < 3; ++i) {
        auto* cloud = engine::Sprite::create(engine::format("cloud_%d.png", i + 1));
        if (cloud == nullptr) {
            continue;  // The engine has said which picture is missing; the sky goes on without it.
        }
        cloud->setPosition(positions[i]);
        addChild(cloud);
    }
}

// If a score label cannot be made the round goes on without it, so onEggOnNest and updateResetGame
// test m_scoreLabel before use.
void GameLayer::addLabels() {
    const GameParams* params = GameParams::getInstance();
    const float top = VisibleRect::top().y;

    auto* caption = engine::Label::createWithTTF("Score", GameParams::kFontFile, params->fontSize2,
                                                 engine::Size::ZERO, engine::TextHAlignment::Left,
                                                 engine::TextVAlignment::Top);
    if (caption == nullptr) {
        engine::logWarning("GameLayer: cannot make the score labels (font \"%s\")",
                           GameParams::kFontFile);
        return;
    }
    caption->enableOutline(kOutline, 2);
    caption->setAnchorPoint(engine::Vec2(0, 1));
    caption->setPosition(params->scoreCaptionMargin.x, top - params->scoreCaptionMargin.y);
    addChild(caption, kLabelZOrder);

    m_scoreLabel = engine::Label::createWithTTF("0", GameParams::kFontFile, params->fontSize3);
    if (m_scoreLabel == nullptr) {
        return;
    }
    m_scoreLabel->enableOutline(kOutline, 2);
    m_scoreLabel->setAnchorPoint(engine::Vec2(0.5f, 1));
    // Spaced by the caption's font size rather than its measured height, so the value sits
    // at the same place whatever the font's ascent.
    m_scoreLabel->setPosition(caption->getPositionX() + caption->getContentSize().width / 2,
                              caption->getPositionY() - params->fontSize2 - params->scoreValueGap);
    addChild(m_scoreLabel, kLabelZOrder);

    if (jumpHintWanted()) {
        jumpHintWanted() = false;
        const engine::Size visible = VisibleRect::getVisibleRect().size;
        m_jumpHint = engine::Label::createWithTTF(kJumpHint, GameParams::kFontFile,
                                                  visible.width * kHintFontPart);
        if (m_jumpHint != nullptr) {
            m_jumpHint->enableOutline(kOutline, 2);
            m_jumpHint->setPosition(VisibleRect::center().x,
                                    VisibleRect::bottom().y + visible.height * kHintHeightPart);
            addChild(m_jumpHint, kLabelZOrder);
        }
    }
}

void GameLayer::addEgg() {
    m_egg = EggSprite::create();
    if (m_egg == nullptr) {
        return;
    }
    addChild(m_egg, kEggZOrder, kEggTag);
    m_egg->setState(EggState::Ready);
    m_egg->setDelegate(this);
}

void GameLayer::addNests() {
    // A height of 960 with a spacing of 200 gives 4.8 + 2, cut to 6. The added two put the last
    // nest above the visible top and guarantee the pair startEgg needs.
    const int count =
        static_cast<int>(VisibleRect::top().y / GameParams::getInstance()->nestSpacing + 2);
    for (int i = 0; i < count; ++i) {
        NestSprite* nest = NestSprite::create();
        if (nest == nullptr) {
            return;
        }
        addChild(nest, kNestZOrder, kNestTag);
        m_nests.push_back(nest);
        nest->setDelegate(this);
    }
    setNestPositions();
}

// Stacks the nests one spacing apart from a fifth of the visible height upwards and links
// neighbours. Even indexes start from the left edge, odd ones from the centre, each plus a random
// shift below a quarter of the width. With the right edge at 640 and nests 100 wide, the shift is
// 0 to 159, so x is 50 to 209 for even and 320 to 479 for odd.
void GameLayer::setNestPositions() {
    const GameParams* params = GameParams::getInstance();
    const float base = VisibleRect::top().y / 5;
    const float centerX = VisibleRect::center().x;
    // At least 1, so a screen narrower than four points cannot divide by zero.
    const uint32_t spread =
        std::max<uint32_t>(1, static_cast<uint32_t>(VisibleRect::right().x / 4));

    NestSprite* previous = nullptr;
    for (size_t i = 0; i < m_nests.size(); ++i) {
        NestSprite* nest = m_nests[i];
        const uint32_t r = platform::random32() % spread;
        const float left = (i % 2 == 0) ? nest->getContentSize().width / 2 : centerX;
        const float x = static_cast<float>(static_cast<int>(left + static_cast<float>(r)));
        nest->setPosition(x, static_cast<float>(i) * params->nestSpacing + base);
        nest->setBelow(previous);
        if (previous != nullptr) {
            previous->setAbove(nest);
        }
        previous = nest;
    }
    startEgg();
}

// Needs two nests, and an egg that is neither Falling nor Missed, or placing it would run the
// landing test. The egg's position is its bottom edge, so it is put on the nest's upper edge. The
// last nest in the list is the top one because setNestPositions has just laid them out in list
// order.
void GameLayer::startEgg() {
    NestSprite* first = m_nests.front();
    first->setEgg(m_egg);
    m_egg->setCurrentNest(first);
    m_egg->setNestTarget(m_nests[1]);
    m_egg->setPosition(first->getPositionX(),
                       first->getPositionY() + first->getContentSize().height / 2);
    setState(GameState::Playing);
    m_topNest = m_nests.back();
}

void GameLayer::addActions() {
    addNestActions();
}

void GameLayer::addNestActions() {
    // The lowest nest's direction is a coin toss and the rest alternate; onNestDisable carries the
    // alternation on.
    bool left = (platform::random32() & 1u) == 1u;
    for (NestSprite* nest : m_nests) {
        nest->setLeftDirection(left);
        nest->doMove();
        left = !left;
    }
}

void GameLayer::stopAllNests() {
    for (NestSprite* nest : m_nests) {
        nest->doStop();
    }
}

void GameLayer::updateGameOver() {
    // From here jumpIfReady refuses input. The round ends even when the over layer cannot be made.
    setState(GameState::Over);
    stopAllNests();
    OverLayer* over = OverLayer::create();
    if (over != nullptr) {
        addChild(over, kOverLayerZOrder);
    }
}

// Restarts in place, without onEnter, so the score, screen view and banner are handled again here.
// doReset comes first because setNestPositions places the egg, which must be Ready by then.
void GameLayer::updateResetGame() {
    m_egg->doReset();
    setNestPositions();
    startEgg();
    addNestActions();
    for (NestSprite* nest : m_nests) {
        nest->doRestart();
    }
    User::getInstance()->setScore(0);
    if (m_scoreLabel != nullptr) {
        m_scoreLabel->setString("0");
    }
    com::vesk::plugin::GoogleAnalyticsHelper::getInstance()->sendScreenView(kScreenName);
    AdmobHelper::getInstance()->showAds(AdmobHelper::kBannerPosition);
}
