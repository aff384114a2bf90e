#pragma once

#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/director/Application.h"

#include <functional>
#include <string>
#include <vector>

/// One resource profile: the largest frame it serves and the folder of its pictures.
struct tagResource {
    engine::Size size;    ///< largest frame size (pixels) this profile serves
    char directory[100];  ///< resource folder name, NUL-terminated
};

/// The chosen design resolution (design points); 320 x 480 until a profile is chosen.
extern engine::Size designSize;

/// The chosen GameParams profile operation; empty until setResourceSearchResolution() runs.
extern std::function<void()> profileInit;

/// The game's application object: picks the resource profile, sets up the view and hands
/// over to the game controller. Created once per process, through brimbleCreateApplication().
class GameApplication : public engine::Application {
public:
    GameApplication();
    ~GameApplication() override;

    /// Launch: view, profile, scaling, layout values, then the home screen. Returns true.
    bool applicationDidFinishLaunching() override;

    /// Going to the background: stops the frame loop and pauses the music.
    void applicationDidEnterBackground() override;

    /// Back in front: restarts the frame loop; the music resumes only when switched on.
    void applicationWillEnterForeground() override;

    /// Asks for an RGBA8888 context with a 24-bit depth and an 8-bit stencil buffer.
    void initGLContextAttrs() override;

    /// Chooses the profile for the view's frame size: search paths, designSize, profileInit.
    void setResourceSearchResolution();

    /// The resource folders a `frame` (pixels) is served from, in search order: "common",
    /// then its profile's folder (none for a frame larger than every profile, which reads the
    /// resource root after them). A host that fetches pictures asks before the launch.
    static std::vector<std::string> searchPathsFor(const engine::Size& frame);
};
