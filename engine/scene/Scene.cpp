/*
 * Sets a scene up in init(), which takes the Director's visible size as it stands at that moment.
 */
#include "engine/scene/Scene.h"

#include "engine/director/Director.h"

namespace engine {

Scene* Scene::create() {
    auto* node = new Scene();
    return autoreleasedIfInitialised(node, node->init());
}

bool Scene::init() {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2::ZERO);
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

}  // namespace engine
