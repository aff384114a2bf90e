#pragma once

#include "engine/scene/Layer.h"

namespace engine {

/// A layer filled with one colour (the fill's alpha times the node's opacity).
class LayerColor : public Layer {
public:
    /// A full-screen layer of `color`.
    static LayerColor* create(const Color4B& color);
    /// A `width` × `height` layer of `color` (design points).
    static LayerColor* create(const Color4B& color, float width, float height);

    bool initWithColor(const Color4B& color);
    bool initWithColor(const Color4B& color, float width, float height);

    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    LayerColor() = default;
};

}  // namespace engine
