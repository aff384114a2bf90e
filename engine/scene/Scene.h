#pragma once

#include "engine/scene/Node.h"

namespace engine {

/// The root of a drawn tree: what the Director runs. Its content size is the design
/// resolution's visible size; its anchor and position are (0, 0).
class Scene : public Node {
public:
    /// A new, empty, autoreleased scene; null if init() fails.
    static Scene* create();

    bool init() override;

protected:
    Scene() = default;
};

}  // namespace engine
