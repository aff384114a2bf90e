/*
 * Builds a game's scene from an optional sky and a required game layer, which is later found by
 * searching the children, so no separate pointer is kept.
 */
#include "gameplay/GameScene.h"

#include "engine/base/Log.h"
#include "gameplay/BackgroundLayer.h"
#include "gameplay/GameLayer.h"

GameScene* GameScene::create() {
    auto* scene = new GameScene();
    return engine::autoreleasedIfInitialised(scene, scene->init());
}

bool GameScene::init() {
    if (!engine::Scene::init()) {
        return false;
    }
    BackgroundLayer* sky = BackgroundLayer::create();
    // Without a sky the scene still builds, holding the game layer alone.
    if (sky != nullptr) {
        addChild(sky);
    }
    GameLayer* game = GameLayer::create();
    if (game == nullptr) {
        engine::logError("GameScene: the game layer could not be built");
        return false;
    }
    addChild(game);
    return true;
}

GameLayer* GameScene::getGameLayer() const {
    for (engine::Node* child : getChildren()) {
        // The sky fails this cast and is passed over.
        if (auto* layer = dynamic_cast<GameLayer*>(child)) {
            return layer;
        }
    }
    return nullptr;
}
