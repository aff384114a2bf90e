#pragma once

#include "engine/director/Application.h"

/// Launches the kit demo screen on the game's phone design (375 x 667 points, fixed width,
/// the pictures' content scale of that design), with nothing of the game around it.
class KitDemoApplication : public engine::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
