#pragma once

#include "engine/scene/Node.h"

namespace engine {

/// A full-screen container node: content size the visible size, anchor and position (0, 0).
/// Screens derive from it and register their own touch or key listeners.
class Layer : public Node {
public:
    /// A new, empty, autoreleased layer; null if init() fails.
    static Layer* create();

    bool init() override;

protected:
    Layer() = default;
};

}  // namespace engine
