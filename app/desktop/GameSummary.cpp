/*
 * Takes a snapshot of what the game is showing: profile, scores, scene, and the state of the game
 * and its egg. collectGameSummary reads the singletons, looks through a running transition with
 * shownScene, and fills fields as far as the objects exist; the others keep the defaults of
 * GameSummary.
 */
#include "GameSummary.h"

#include <vector>

#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Scene.h"
#include "gameplay/EggSprite.h"
#include "gameplay/GameLayer.h"
#include "gameplay/GameScene.h"
#include "gameplay/User.h"
#include "screens/HomeLayer.h"

namespace {

const char* gameStateName(GameState state) {
    switch (state) {
    case GameState::Init:
        return "Init";
    case GameState::Playing:
        return "Playing";
    case GameState::Over:
        return "Over";
    }
    return "Init";
}

bool holdsHome(const engine::Node* scene) {
    // Looks at direct children only, not deeper in the tree.
    for (engine::Node* child : scene->getChildren()) {
        if (dynamic_cast<HomeLayer*>(child) != nullptr) {
            return true;
        }
    }
    return false;
}

/// The scene a person is looking at: the running one, or the one a cross-fade leads to.
engine::Node* shownScene(engine::Node* running) {
    // A running scene that is neither a game nor holds the home layer may be a transition, so its
    // children are searched. If none matches, the running scene itself is returned and the
    // summary's scene name stays at its default.
    if (running == nullptr || dynamic_cast<GameScene*>(running) != nullptr || holdsHome(running)) {
        return running;
    }
    for (engine::Node* child : running->getChildren()) {
        if (dynamic_cast<GameScene*>(child) != nullptr || holdsHome(child)) {
            return child;  // the incoming scene of a transition is drawn last
        }
    }
    return running;
}

}  // namespace

const char* eggStateName(int state) {
    // The state comes in as a plain int; a number that matches no enumerator falls out of the
    // switch and reads "None".
    switch (static_cast<EggState>(state)) {
    case EggState::None:
        return "None";
    case EggState::Ready:
        return "Ready";
    case EggState::Landed:
        return "Landed";
    case EggState::Dead:
        return "Dead";
    case EggState::Jumping:
        return "Jumping";
    case EggState::Falling:
        return "Falling";
    case EggState::Missed:
        return "Missed";
    }
    return "None";
}

GameSummary collectGameSummary() {
    GameSummary summary;
    const std::vector<std::string>& paths = engine::FileUtils::getInstance()->getSearchPaths();
    // The profile is read from the second search path; with fewer than two paths the field is left
    // alone.
    if (paths.size() > 1) {
        summary.profile = paths[1];
    }
    User* user = User::getInstance();
    summary.score = user->getScore();
    summary.best = user->getBestScore();

    engine::Node* scene = shownScene(engine::Director::getInstance()->getRunningScene());
    // Profile and scores are already filled in at this point, so they are reported even when no
    // scene is running.
    if (scene == nullptr) {
        return summary;
    }
    if (auto* game = dynamic_cast<GameScene*>(scene)) {
        summary.scene = "game";
        // A game scene without a layer is still reported as "game", with its state and egg left at
        // their defaults.
        if (GameLayer* layer = game->getGameLayer()) {
            summary.state = gameStateName(layer->getState());
            if (layer->getEgg() != nullptr) {
                summary.egg = eggStateName(static_cast<int>(layer->getEgg()->getState()));
            }
        }
    } else if (holdsHome(scene)) {
        summary.scene = "home";
    }
    return summary;
}
