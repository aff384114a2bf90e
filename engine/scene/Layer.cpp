/*
 * Sizes a node to the director's visible size, read once in init(); nothing here follows a later
 * change.
 */
#include "engine/scene/Layer.h"

#include "engine/director/Director.h"

namespace engine {

Layer* Layer::create() {
    auto* node = new Layer();
    return autoreleasedIfInitialised(node, node->init());
}

bool Layer::init() {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2::ZERO);
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

}  // namespace engine
