#pragma once

#include <string>
#include <vector>

namespace architecture {

/// The layers of the tree, lowest first, as docs/architecture.md lists them. A file may
/// include files of its own layer and of layers listed before it.
inline const std::vector<std::string>& layerOrder() {
    static const std::vector<std::string> order = {
        "engine/base",
        "engine/image",
        "engine/sdl",
        "engine/io",
        "engine/audio",
        "engine/input",
        "engine/scene",
        "engine/action",
        "engine/director",
        "engine/ui",
        "engine/plugin",
        "sdk/android",
        "sdk/gpg",
        "src/GameConfig.h.in",
        "src/text",
        "src/sql",
        "src/platform",
        "src/settings",
        "src/services",
        "src/shell",
        "src/gameplay",
        "src/screens",
        "src/launch",
        "src/host",
        "app/common",
        "app/desktop",
        "app/web",
        "app/kit-demo",
        "tests",
        "bench",
        "fuzz",
    };
    return order;
}

/// An include that points up the order, kept on purpose.
struct KeptBackArrow {
    /// The including file.
    const char* file;
    /// The layer it reaches up to.
    const char* layer;
    const char* reason;
};

/// Every back-arrow the tree keeps, with the reason; docs/architecture.md names each file.
inline const std::vector<KeptBackArrow>& keptBackArrows() {
    static const std::vector<KeptBackArrow> kept = {
        {"engine/input/EventDispatcher.cpp", "engine/scene",
         "listeners bound to nodes are heard front-most first, so the dispatcher walks the "
         "running scene for its drawing order"},
        {"engine/scene/Node.cpp", "engine/action",
         "a node runs its actions: runAction, stopAction and the pause on leaving the stage "
         "go to the ActionManager"},
        {"engine/scene/Node.cpp", "engine/director",
         "a node reaches the frame's action manager, scheduler and event dispatcher through "
         "the Director, which owns them"},
        {"engine/scene/Scene.cpp", "engine/director",
         "a scene starts as large as the visible area, which the Director's view knows"},
        {"engine/scene/Layer.cpp", "engine/director",
         "a layer starts as large as the visible area, which the Director's view knows"},
        {"engine/scene/LayerColor.cpp", "engine/director",
         "a colour layer starts as large as the visible area, which the Director's view knows"},
        {"engine/scene/Label.cpp", "engine/director",
         "text is drawn at the Director's content scale factor, so it stays sharp, and held at "
         "no more pixels than the view shows"},
        {"engine/scene/Texture2D.cpp", "engine/director",
         "a texture's size in points is its pixels over the Director's content scale factor"},
        {"engine/scene/RenderTexture.cpp", "engine/director",
         "a render texture draws with the view's renderer at the view's scale and saves after "
         "the next drawn frame"},
        {"src/gameplay/GameLayer.cpp", "src/screens",
         "a game ends by putting its game-over screen over itself, while the screens start "
         "games: one arrow of the two must point back, and this one is a single include"},
    };
    return kept;
}

/// The hosts that reach the game through its host interface (src/host) alone: an include
/// of any other of the game's layers from them fails, so that no host plays the game from
/// outside again. The kit demo shows the interface kit itself, and may include it.
inline const std::vector<std::string>& thinHosts() {
    static const std::vector<std::string> hosts = {"app/common", "app/desktop", "app/web"};
    return hosts;
}

/// The game's layers a thin host may include: the host interface, and the build's settings.
inline const std::vector<std::string>& gameLayersOpenToHosts() {
    static const std::vector<std::string> open = {"src/host", "src/GameConfig.h.in"};
    return open;
}

/// A file allowed something the rule forbids, and why.
struct Allowance {
    const char* file;
    const char* reason;
};

/// Files outside the backend (engine/sdl) that may include SDL's headers. Tests may too:
/// they drive and probe the backend from outside. Nothing in engine/, sdk/, src/ or app/ may.
inline const std::vector<Allowance>& sdlUsersOutsideTheBackend() {
    static const std::vector<Allowance> users = {
        {"bench/window/BareFrame.cpp",
         "the bare program the game's window is measured against is plain SDL by design: it "
         "is the yardstick, not a part of the game"},
    };
    return users;
}

}  // namespace architecture
