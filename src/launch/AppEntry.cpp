#include "launch/AppEntry.h"

#include "engine/director/Director.h"
#include "engine/director/HostHooks.h"
#include "engine/director/TransitionScene.h"
#include "engine/scene/Scene.h"
#include "gameplay/EggSprite.h"
#include "gameplay/GameLayer.h"
#include "gameplay/GameScene.h"
#include "gameplay/User.h"
#include "launch/GameApplication.h"
#include "screens/HomeLayer.h"
#include "settings/DBHelper.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

GameApplication* brimbleCreateApplication() {
    // Built on the first call and never destroyed: the application lives until the process
    // ends, and both the native entry hook and the desktop host may ask for it.
    static GameApplication* application = new GameApplication();
    return application;
}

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

/// The scene a person is looking at: the running one, or the one a cross-fade leads to.
engine::Node* shownScene(engine::Scene* running) {
    if (auto* transition = dynamic_cast<engine::TransitionScene*>(running)) {
        return transition->getInScene();
    }
    return running;
}

}  // namespace

namespace engine {

Application* createHostApplication() {
    return brimbleCreateApplication();
}

std::string describeHostState() {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    User* user = User::getInstance();
    writer.Key("score");
    writer.Int(user->getScore());
    writer.Key("best");
    writer.Int(user->getBestScore());
    // Whether that best is in the data folder: false when the disk was full or another game
    // held the store until the end, so a caller learns that the best will not be there.
    writer.Key("bestSaved");
    writer.Bool(DBHelper::isSaved("best-score"));

    engine::Node* scene = shownScene(Director::getInstance()->getRunningScene());
    auto* game = dynamic_cast<GameScene*>(scene);
    GameLayer* layer = game != nullptr ? game->getGameLayer() : nullptr;
    writer.Key("scene");
    if (game != nullptr) {
        writer.String("game");
    } else if (scene != nullptr && engine::findChildOfType<HomeLayer>(scene) != nullptr) {
        writer.String("home");
    } else {
        writer.Null();
    }
    // Without a game on the screen no game has started: the state a game layer is built in.
    writer.Key("state");
    writer.String(layer != nullptr ? gameStateName(layer->getState()) : "Init");
    writer.Key("egg");
    if (layer != nullptr && layer->getEgg() != nullptr) {
        writer.String(eggStateName(layer->getEgg()->getState()));
    } else {
        writer.Null();
    }
    writer.EndObject();
    return buffer.GetString();
}

}  // namespace engine
