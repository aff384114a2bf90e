#include "host/AutoPlayer.h"

#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/scene/Scene.h"
#include "gameplay/EggSprite.h"
#include "gameplay/GameLayer.h"
#include "gameplay/GameScene.h"
#include "gameplay/NestSprite.h"
#include "screens/HomeLayer.h"
#include "screens/OverLayer.h"
#include "shell/GameParams.h"
#include "shell/VisibleRect.h"

#include <cmath>

namespace {

// Frames to leave a screen alone after pressing one of its buttons, and before pressing
// replay, so a person watching sees what happened.
constexpr int kButtonPause = 45;
constexpr int kOverPause = 60;

// The keys the bot presses: a player's.
constexpr engine::KeyCode kButtonKey = engine::KeyCode::Enter;
constexpr engine::KeyCode kJumpKey = engine::KeyCode::Space;

}  // namespace

AutoPlayer::AutoPlayer(float reach) : m_reach(reach) {}

void AutoPlayer::pressKey(engine::KeyCode key) {
    engine::View* view = engine::Director::getInstance()->getView();
    if (view == nullptr) {
        return;
    }
    view->queueKey(key, true);
    view->queueKey(key, false);
}

void AutoPlayer::beforeFrame() {
    if (m_waitFrames > 0) {
        --m_waitFrames;
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = director->getRunningScene();
    // In the background nothing moves and queued keys would only pile up for the return.
    if (scene == nullptr || director->hasPendingScene() || !director->isAnimating()) {
        return;
    }
    if (HomeLayer* home = engine::findChildOfType<HomeLayer>(scene)) {
        if (home->getPlayItem() != nullptr) {
            pressKey(kButtonKey);
            m_waitFrames = kButtonPause;
        }
        return;
    }
    auto* gameScene = dynamic_cast<GameScene*>(scene);
    GameLayer* game = gameScene != nullptr ? gameScene->getGameLayer() : nullptr;
    if (game == nullptr) {
        return;  // a cross-fade is running
    }
    if (OverLayer* over = engine::findChildOfType<OverLayer>(game)) {
        if (over->getReplayItem() != nullptr && over->getNumberOfRunningActions() == 0) {
            pressKey(kButtonKey);
            m_waitFrames = kButtonPause;
        } else {
            m_waitFrames = kOverPause;
        }
        m_tracked = nullptr;
        return;
    }
    playGame(game);
}

void AutoPlayer::playGame(GameLayer* game) {
    EggSprite* egg = game->getEgg();
    NestSprite* target = egg != nullptr ? egg->getNestTarget() : nullptr;
    if (target == nullptr || game->getState() != GameState::Playing) {
        m_tracked = nullptr;
        return;
    }
    // The nest's speed comes from watching it: two equal steps in a row mean it is in the
    // middle of a leg, not turning at an edge or scrolling.
    const float x = target->getPositionX();
    const float eggDelta = egg->getPositionX() - m_lastEggX;
    m_lastEggX = egg->getPositionX();
    if (target != m_tracked) {
        m_tracked = target;
        m_lastX = x;
        m_steadyFrames = 0;
        return;
    }
    const float delta = x - m_lastX;
    m_steadyFrames =
        (delta != 0 && std::fabs(delta - m_lastDelta) < 0.01f) ? m_steadyFrames + 1 : 0;
    m_lastDelta = delta;
    m_lastX = x;
    if (m_steadyFrames < 2 || !egg->isAvailabel() || egg->getState() == EggState::Missed) {
        return;
    }
    const float dt = engine::Director::getInstance()->getDeltaTime();
    if (dt <= 0) {
        return;
    }
    if (wouldLand(game, delta / dt, eggDelta / dt, m_reach)) {
        pressKey(kJumpKey);
        m_tracked = nullptr;
    }
}

std::optional<float> AutoPlayer::predictTargetX(GameLayer* game, float velocity) {
    EggSprite* egg = game->getEgg();
    NestSprite* target = egg != nullptr ? egg->getNestTarget() : nullptr;
    if (target == nullptr) {
        return std::nullopt;
    }
    const GameParams* params = GameParams::getInstance();
    const engine::Size size = target->getContentSize();
    const float apex = target->getPositionY() + params->nestSpacing / 2;
    const float line = target->getPositionY() + size.height / 2 + params->eggSeatOffset;
    if (params->eggJumpSpeed <= 0 || params->eggFallSpeed <= 0) {
        return std::nullopt;
    }
    // The key is handled on the next frame; then the squash, the rise and the fall to the line.
    const float frame = engine::Director::FIXED_FRAME_STEP;
    const float time = frame + 0.25f + (apex - egg->getPositionY()) / params->eggJumpSpeed +
                       (apex - line) / params->eggFallSpeed;

    // Fold the straight-line travel back between the two turning points.
    const float low = size.width / 2;
    const float high = VisibleRect::right().x - size.width / 2;
    const float span = high - low;
    if (span <= 0) {
        return target->getPositionX();
    }
    float travel = std::fmod(target->getPositionX() - low + velocity * time, 2 * span);
    if (travel < 0) {
        travel += 2 * span;
    }
    if (travel > span) {
        travel = 2 * span - travel;
    }
    return low + travel;
}

bool AutoPlayer::wouldLand(GameLayer* game, float targetVelocity, float eggVelocity, float reach) {
    const std::optional<float> predicted = predictTargetX(game, targetVelocity);
    if (!predicted) {
        return false;
    }
    const float halfWidth = game->getEgg()->getNestTarget()->getContentSize().width / 2;
    const float eggX =
        game->getEgg()->getPositionX() + eggVelocity * engine::Director::FIXED_FRAME_STEP;
    return std::fabs(*predicted - eggX) <= halfWidth * reach;
}
