#pragma once

#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Scene.h"
#include "support/HeadlessEngine.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

/// The shared headless engine set up for gameplay tests: a temporary folder holding plain
/// pictures of known sizes (the resource root) and the writable directory (settings store),
/// GameParams filled with the common values, and a running empty scene to put nodes in.
/// Frames step at the fixed 1/60 s and are not drawn unless asked for.
class GameWorld {
public:
    struct Options {
        engine::Size frame{375, 667};
        engine::Size design{375, 667};
        float contentScale = 1.0f;
        /// Picture name to size in pixels; the defaults cover every picture of the gameplay.
        std::map<std::string, engine::Size> pictures = defaultPictures();
        /// Run an empty scene (false: leave the director without one).
        bool runScene = true;
        /// Draw every frame (off by default: the tests read the scene graph, not pixels).
        bool draw = false;
    };

    /// The pictures the gameplay loads, at sizes that keep the test arithmetic exact.
    static std::map<std::string, engine::Size> defaultPictures();

    GameWorld();
    explicit GameWorld(const Options& options);
    ~GameWorld();
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    /// The running scene (null with runScene false).
    engine::Scene* getScene() const { return m_scene; }
    /// Steps `frames` frames of 1/60 s.
    void step(int frames = 1) { m_engine->step(frames); }
    /// A finger presses and lifts at design point `point` through the real input path,
    /// then one frame runs.
    void tap(const engine::Vec2& point) { m_engine->tap(point); }
    /// A key pressed and let go through the real input path, then one frame runs.
    void press(engine::KeyCode key) {
        m_engine->keyPressed(key);
        m_engine->keyReleased(key);
        m_engine->step();
    }
    /// The resource root (pictures; sounds a test writes under "sounds/").
    std::string getResourceRoot() const { return m_directory.path(); }
    /// The writable directory.
    std::string getDataDirectory() const { return m_directory.file("data/"); }
    /// Log lines since construction.
    std::vector<std::string> getLogLines() const { return m_log.lines(); }
    /// Number of log lines equal to `line`.
    int countLogLines(const std::string& line) const;

private:
    testsupport::TempDir m_directory;
    testsupport::LogCapture m_log;
    std::unique_ptr<testsupport::HeadlessEngine> m_engine;
    engine::Scene* m_scene = nullptr;
};
