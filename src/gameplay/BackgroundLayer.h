#pragma once

#include "shell/CommonLayer.h"

/// The sky behind a game: morning, afternoon or night by the local hour.
class BackgroundLayer : public CommonLayer {
public:
    /// A new sky layer, autoreleased; null when it cannot be built.
    static BackgroundLayer* create();

    /// Picks the picture by the local hour (read once) and builds the screen. Returns true.
    bool init() override;

protected:
    BackgroundLayer() = default;
};
