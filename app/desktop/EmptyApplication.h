#pragma once

#include "engine/director/Application.h"

/// What the host runs when the library brings no application of its own: a view, the
/// fixed-width design of the emulated screen, and an empty scene.
class EmptyApplication : public engine::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
