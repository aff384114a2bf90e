/*
 * Reads the running scene and the User singleton, and changes neither. A scene is recognised by
 * dynamic type or by a HomeLayer found in it, and the enum values found there become strings.
 * describe() looks through a cross-fade to the incoming scene, while isInPlay() does not, so
 * during a fade from home to a game the first already says "game" and the second is still false.
 */
#include "host/ShownGame.h"

#include "engine/director/Director.h"
#include "engine/director/TransitionScene.h"
#include "engine/scene/Scene.h"
#include "gameplay/EggSprite.h"
#include "gameplay/GameLayer.h"
#include "gameplay/GameScene.h"
#include "gameplay/User.h"
#include "screens/HomeLayer.h"
#include "screens/PlayGamesLayer.h"
#include "settings/DBHelper.h"

namespace {

const char* phaseName(GameState state) {
    switch (state) {
    case GameState::Init:
        return "Init";
    case GameState::Playing:
        return "Playing";
    case GameState::Over:
        return "Over";
    }
    // Reached only by a value outside the enumerators; with no default case, a compiler can still
    // warn about a newly added one.
    return "Init";
}

const char* eggStateName(EggState state) {
    switch (state) {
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

// The scene a person is looking at: the running one, or the one a cross-fade leads to.
engine::Scene* sceneShown() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (auto* transition = dynamic_cast<engine::TransitionScene*>(running)) {
        return transition->getInScene();
    }
    return running;
}

// Null for a null scene as well as for another kind, since dynamic_cast passes null through.
GameLayer* gameOf(engine::Scene* scene) {
    auto* game = dynamic_cast<GameScene*>(scene);
    return game != nullptr ? game->getGameLayer() : nullptr;
}

}  // namespace

namespace shown_game {

GameHost::State describe() {
    GameHost::State state;
    User* user = User::getInstance();
    state.score = user->getScore();
    state.best = user->getBestScore();
    state.bestSaved = DBHelper::isSaved("best-score");
    engine::Scene* scene = sceneShown();
    if (dynamic_cast<GameScene*>(scene) != nullptr) {
        state.scene = "game";
    } else if (scene != nullptr && engine::findChildOfType<HomeLayer>(scene) != nullptr) {
        state.scene = "home";
    }
    // Without a game layer, phase and egg keep the values GameHost::State starts with.
    if (GameLayer* layer = gameOf(scene)) {
        state.phase = phaseName(layer->getState());
        if (layer->getEgg() != nullptr) {
            state.egg = eggStateName(layer->getEgg()->getState());
        }
    }
    return state;
}

bool isInPlay() {
    // The running scene itself: during a cross-fade no game takes input yet.
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    GameLayer* layer = gameOf(scene);
    // The layer test comes first: once it passes, scene is known to be non-null for findOn().
    return layer != nullptr && layer->getState() == GameState::Playing &&
           PlayGamesLayer::findOn(scene) == nullptr;
}

}  // namespace shown_game
