#pragma once

#include "engine/scene/Scene.h"

class GameLayer;

/// The scene of a game: the sky under the game layer.
class GameScene : public engine::Scene {
public:
    /// A new game scene, autoreleased; null when it cannot be built.
    static GameScene* create();

    /// Adds the sky, then the game layer above it; false when the game layer cannot be built.
    bool init() override;

    /// The game layer of this scene, or null.
    GameLayer* getGameLayer() const;

protected:
    GameScene() = default;
};
