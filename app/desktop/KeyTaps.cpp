/*
 * Replaces queued key presses with a press and release of touch 0 where the running scene has a
 * use for the key. beforeFrame() takes the view's whole queue and puts the events back in order,
 * asking tapPointFor() about each key press. m_tapped remembers, across frames, the keys whose
 * press became a tap, so that their release can be dropped when it comes.
 */
#include "KeyTaps.h"

#include "engine/base/InputEvent.h"
#include "engine/director/Director.h"
#include "engine/director/TransitionScene.h"
#include "engine/director/View.h"
#include "engine/scene/Scene.h"
#include "gameplay/GameLayer.h"
#include "gameplay/GameScene.h"
#include "screens/HomeLayer.h"
#include "screens/OverLayer.h"
#include "screens/PlayGamesLayer.h"
#include "screens/ScaleMenuItem.h"
#include "shell/VisibleRect.h"

#include <vector>

namespace {

bool pressesButtons(engine::KeyCode key) {
    return key == engine::KeyCode::Enter || key == engine::KeyCode::Space ||
           key == engine::KeyCode::ButtonA;
}

// Space and ButtonA are in both this set and pressesButtons(); the screen showing decides which of
// the two counts.
bool jumps(engine::KeyCode key) {
    return key == engine::KeyCode::Space || key == engine::KeyCode::UpArrow ||
           key == engine::KeyCode::ButtonA;
}

// The middle of `node`'s box in world points: where a finger presses a button.
engine::Vec2 middleOf(const engine::Node* node) {
    // The box is in the parent's coordinates, so it is the parent that converts its middle to
    // world points.
    const engine::Rect box = node->getBoundingBox();
    const engine::Vec2 middle(box.getMidX(), box.getMidY());
    const engine::Node* parent = node->getParent();
    return parent != nullptr ? parent->convertToWorldSpace(middle) : middle;
}

}  // namespace

std::optional<engine::Vec2> KeyTaps::tapPointFor(engine::KeyCode key) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene == nullptr || dynamic_cast<engine::TransitionScene*>(scene) != nullptr) {
        return std::nullopt;  // nothing takes touches during a cross-fade
    }
    if (PlayGamesLayer::findOn(scene) != nullptr) {
        return std::nullopt;  // the screen over the game is not the game's buttons
    }
    if (HomeLayer* home = engine::findChildOfType<HomeLayer>(scene)) {
        if (pressesButtons(key) && home->getPlayItem() != nullptr) {
            return middleOf(home->getPlayItem());
        }
        return std::nullopt;
    }
    auto* game = dynamic_cast<GameScene*>(scene);
    GameLayer* layer = game != nullptr ? game->getGameLayer() : nullptr;
    if (layer == nullptr) {
        return std::nullopt;
    }
    // Looked for before the jump, so while this layer is up Space presses replay or does nothing,
    // but never jumps.
    if (OverLayer* over = engine::findChildOfType<OverLayer>(layer)) {
        if (pressesButtons(key) && over->getReplayItem() != nullptr) {
            return middleOf(over->getReplayItem());
        }
        return std::nullopt;
    }
    if (jumps(key) && layer->getState() == GameState::Playing) {
        return VisibleRect::center();
    }
    return std::nullopt;
}

void KeyTaps::beforeFrame() {
    engine::View* view = engine::Director::getInstance()->getView();
    if (view == nullptr || view->getQueuedInputCount() == 0) {
        return;
    }
    // The loop queues onto the same view, so it works on what was taken out and not on a queue
    // that grows under it.
    const std::vector<engine::InputEvent> queued = view->takeQueuedInput();
    for (const engine::InputEvent& event : queued) {
        if (event.kind == engine::InputEvent::Kind::KeyPressed) {
            if (const std::optional<engine::Vec2> point = tapPointFor(event.key)) {
                const engine::Vec2 pixel = view->convertToPixels(*point);
                view->queueTouch(engine::InputEvent::Kind::TouchBegan, 0, pixel.x, pixel.y);
                view->queueTouch(engine::InputEvent::Kind::TouchEnded, 0, pixel.x, pixel.y);
                m_tapped.insert(event.key);
                continue;
            }
        } else if (event.kind == engine::InputEvent::Kind::KeyReleased &&
                   m_tapped.erase(event.key) != 0) {
            // Decided by what the press became, not by the scene now: a tap may have changed the
            // screen before the key comes up.
            continue;
        }
        view->queueInput(event);
    }
}
