#include "platform/AppEntry.h"

#include "engine/director/Director.h"
#include "engine/director/HostHooks.h"
#include "engine/scene/Scene.h"
#include "gameplay/EggSprite.h"
#include "gameplay/GameLayer.h"
#include "gameplay/GameScene.h"
#include "gameplay/User.h"
#include "screens/HomeLayer.h"
#include "shell/GameApplication.h"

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
engine::Node* shownScene(engine::Node* running) {
    if (running == nullptr || dynamic_cast<GameScene*>(running) != nullptr ||
        engine::findChildOfType<HomeLayer>(running)) {
        return running;
    }
    for (engine::Node* child : running->getChildren()) {
        if (dynamic_cast<GameScene*>(child) != nullptr ||
            engine::findChildOfType<HomeLayer>(child) != nullptr) {
            return child;  // a transition's incoming scene
        }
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
