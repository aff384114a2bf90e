/*
 * Splits a colour into the node's own colour and opacity, then joins the displayed values again
 * when it draws the rectangle. The fill is not stored separately, so a later setColor() or
 * setOpacity() changes it directly.
 */
#include "engine/scene/LayerColor.h"

#include "engine/director/Director.h"
#include "engine/sdl/Renderer.h"

namespace engine {

LayerColor* LayerColor::create(const Color4B& color) {
    auto* layer = new LayerColor();
    return autoreleasedIfInitialised(layer, layer->initWithColor(color));
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    return autoreleasedIfInitialised(layer, layer->initWithColor(color, width, height));
}

bool LayerColor::initWithColor(const Color4B& color) {
    const Size size = Director::getInstance()->getVisibleSize();
    return initWithColor(color, size.width, size.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) {
        return false;
    }
    // Has to follow Layer::init(), which sets the visible size that this replaces.
    setContentSize(Size(width, height));
    setColor(Color3B(color));
    setOpacity(color.a);
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& transform) {
    const Color3B color = getDisplayedColor();
    renderer.fillRect(Rect(Vec2::ZERO, getContentSize()), transform,
                      Color4B(color, getDisplayedOpacity()));
}

}  // namespace engine
