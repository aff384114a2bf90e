#pragma once

#include "engine/base/Color.h"
#include "engine/base/InputEvent.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/scene/Scene.h"
#include "support/HeadlessEngine.h"
#include "support/TempDir.h"

#include <filesystem>
#include <string>
#include <system_error>

/// The headless engine for screen tests, with a resource root and a writable folder of its
/// own (so a fresh settings store), pictures made to order, and input through the view's
/// queue and the real dispatch. Frames are stepped but not drawn: nobody looks at them.
class Stage {
public:
    Stage(engine::Size frame, engine::Size design) : m_engine(options(m_folder, frame, design)) {
        engine::FileUtils::getInstance()->setSearchPaths({});
        m_engine.director()->setDrawingEnabled(false);
    }

    ~Stage() { engine::UserDefault::destroyInstance(); }

    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    bool isReady() const { return !m_folder.path().empty(); }
    engine::View* getView() const { return m_engine.view(); }
    const std::string& getResourceRoot() const { return m_resources; }

    /// Writes an opaque `width` × `height` PNG named `name` into the resource root.
    bool writePicture(const std::string& name, int width, int height) {
        const std::filesystem::path path = std::filesystem::path(m_resources) / name;
        std::error_code ignored;
        std::filesystem::create_directories(path.parent_path(), ignored);
        return testsupport::HeadlessEngine::writeSolidPng(path.string(), width, height,
                                                          engine::Color4B(200, 120, 60, 255));
    }

    /// Copies the project's font into the resource root as "fonts/CarterOne.ttf".
    bool installFont() {
        const std::filesystem::path target =
            std::filesystem::path(m_resources) / "fonts" / "CarterOne.ttf";
        std::error_code error;
        std::filesystem::create_directories(target.parent_path(), error);
        std::filesystem::copy_file(testsupport::HeadlessEngine::projectFontPath(), target,
                                   std::filesystem::copy_options::overwrite_existing, error);
        return !error;
    }

    /// Makes `scene` the running scene (or replaces the running one) and runs one frame.
    void run(engine::Scene* scene) { m_engine.run(scene); }
    /// Runs `frames` fixed 1/60 s frames.
    void step(int frames = 1) { m_engine.step(frames); }
    /// Runs frames until `seconds` of frame time have passed.
    void advance(float seconds) { m_engine.advance(seconds); }
    /// A press and a release at `point` (design points) in one frame, which this runs.
    void tap(engine::Vec2 point) { m_engine.tap(point); }

    /// Queues one touch phase at `point` (design points) for the next frame.
    void touch(engine::InputEvent::Kind phase, engine::Vec2 point) {
        const engine::Vec2 pixel = getView()->convertToPixels(point);
        getView()->queueTouch(phase, 0, pixel.x, pixel.y);
    }

    /// A key press or release, handled in the next frame, which this runs.
    void key(engine::KeyCode code, bool pressed) {
        getView()->queueKey(code, pressed);
        step();
    }

private:
    static testsupport::HeadlessEngine::Options options(const testsupport::TempDir& folder,
                                                        engine::Size frame, engine::Size design) {
        // A store left open by an earlier test would keep that test's file.
        engine::UserDefault::destroyInstance();
        testsupport::HeadlessEngine::Options o;
        o.frame = frame;
        o.design = design;
        o.resourceRoot = folder.file("resources");
        o.writablePath = folder.file("data");
        std::error_code ignored;
        std::filesystem::create_directories(o.resourceRoot, ignored);
        return o;
    }

    testsupport::TempDir m_folder;
    std::string m_resources = m_folder.file("resources");
    testsupport::HeadlessEngine m_engine;
};
