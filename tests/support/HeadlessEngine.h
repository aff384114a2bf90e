#pragma once

#include "engine/base/Color.h"
#include "engine/base/KeyCode.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/director/ResolutionPolicy.h"

#include <string>
#include <vector>

namespace engine {
class Director;
class Scene;
class View;
}  // namespace engine

namespace testsupport {

/// Test fixtures, header-only except this one (tests/support/HeadlessEngine.cpp):
///
///   LogCapture      (LogCapture.h)  every engine log line while it lives
///   TempDir         (TempDir.h)     a unique temporary folder, removed afterwards
///   HeadlessEngine  (this file)     the real engine, headless: a software-rendered frame,
///                                   fixed 1/60 s steps, input through the real dispatch path
///
///     testsupport::HeadlessEngine engine({720, 1280}, {375, 667});
///     engine.run(scene);                  // hands the scene over and steps one frame
///     engine.tap({187.5f, 333.5f});       // press and release in one frame, then a step
///     engine.step(60);                    // one second
///     EXPECT_TRUE(engine.screenshot(dir.file("shot.png")));
///
/// One at a time per process: it owns the Director, and destroys it (and the cached
/// textures and fonts) when it goes, so every test starts from nothing.
class HeadlessEngine {
public:
    struct Options {
        /// The emulated screen, pixels.
        engine::Size frame{720.0f, 1280.0f};
        /// Design resolution; the fixed-width policy adjusts its height.
        engine::Size design{375.0f, 667.0f};
        engine::ResolutionPolicy policy = engine::ResolutionPolicy::FixedWidth;
        float contentScaleFactor = 1.0f;
        /// Resource root and search paths for FileUtils (left alone when empty).
        std::string resourceRoot;
        std::vector<std::string> searchPaths;
        /// Writable path for FileUtils (left alone when empty).
        std::string writablePath;
    };

    HeadlessEngine();
    explicit HeadlessEngine(const Options& options);
    HeadlessEngine(const engine::Size& frame, const engine::Size& design);
    ~HeadlessEngine();

    HeadlessEngine(const HeadlessEngine&) = delete;
    HeadlessEngine& operator=(const HeadlessEngine&) = delete;

    engine::Director* director() const;
    engine::View* view() const;

    /// Runs `frames` frames of 1/60 s each.
    void step(int frames = 1);
    /// Runs frames until `seconds` of frame time have passed (rounded up to whole frames).
    void advance(float seconds);
    /// Hands `scene` over (runWithScene or replaceScene) and runs one frame so it enters.
    void run(engine::Scene* scene);

    /// Queue a touch phase at design point `point` (finger `id`); the next frame handles it.
    void touchBegan(const engine::Vec2& point, int id = 0);
    void touchMoved(const engine::Vec2& point, int id = 0);
    void touchEnded(const engine::Vec2& point, int id = 0);
    void touchCancelled(const engine::Vec2& point, int id = 0);
    /// Press and release at `point` within one frame, then runs that frame.
    void tap(const engine::Vec2& point);
    /// Queue a key press or release for the next frame.
    void keyPressed(engine::KeyCode key);
    void keyReleased(engine::KeyCode key);
    /// Press and release the back key within one frame, then runs that frame.
    void back();

    /// Saves the last drawn frame as a PNG at full path `path`.
    [[nodiscard]] bool screenshot(const std::string& path) const;
    /// The colour of the last drawn frame at design point `point`.
    engine::Color4B pixelAt(const engine::Vec2& point) const;
    /// The colour of the last drawn frame at frame pixel (x, y), origin top-left.
    engine::Color4B pixelAtPixel(int x, int y) const;

    /// Writes a `width` × `height` PNG filled with `color` to full path `path` (test art).
    static bool writeSolidPng(const std::string& path, int width, int height,
                              const engine::Color4B& color);
    /// The project's TrueType font (assets/fonts/CarterOne.ttf of the source tree).
    static std::string projectFontPath();

private:
    void start(const Options& options);
    void queueTouch(int kind, const engine::Vec2& point, int id);
};

}  // namespace testsupport
