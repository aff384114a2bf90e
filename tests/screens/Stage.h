#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/director/Director.h"
#include "engine/director/ResolutionPolicy.h"
#include "engine/director/View.h"
#include "engine/input/InputEvent.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/io/UserDefault.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TextureCache.h"

/// A headless engine for screen tests: a view of `frame` pixels with a fixed-width design
/// resolution, a resource root and a writable folder of its own (both temporary), pictures
/// made to order, and input that goes through the view's queue and the real dispatch.
/// Everything is torn down again at the end, so tests run in any order.
class Stage {
public:
    Stage(engine::Size frame, engine::Size design) {
        m_root = makeTempDir("brimble-stage-");
        m_resources = m_root + "/resources";
        m_data = m_root + "/data";
        std::filesystem::create_directories(m_resources);
        engine::UserDefault::destroyInstance();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setResourceRoot(m_resources);
        files->setSearchPaths({});
        files->setWritablePath(m_data);

        engine::ViewSettings settings;
        settings.frameSize = frame;
        settings.headless = true;
        m_view = engine::View::createWithSettings("stage", settings);
        if (m_view != nullptr) {
            m_view->setDesignResolutionSize(design.width, design.height,
                                            engine::ResolutionPolicy::FixedWidth);
            engine::Director::getInstance()->setView(m_view);
        }
        engine::Director* director = engine::Director::getInstance();
        director->setContentScaleFactor(1.0f);
        // Nobody looks at these frames; drawing them would only slow the tests down.
        director->setDrawingEnabled(false);
    }

    ~Stage() {
        engine::Director::destroyInstance();
        engine::AutoreleasePool::getInstance().clear();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::UserDefault::destroyInstance();
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }

    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    bool isReady() const { return m_view != nullptr && !m_root.empty(); }
    engine::View* getView() const { return m_view; }
    const std::string& getResourceRoot() const { return m_resources; }

    /// Writes an opaque `width` × `height` PNG named `name` into the resource root.
    bool writePicture(const std::string& name, int width, int height,
                      unsigned char red = 200, unsigned char green = 120, unsigned char blue = 60) {
        std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4);
        for (size_t i = 0; i < rgba.size(); i += 4) {
            rgba[i] = red;
            rgba[i + 1] = green;
            rgba[i + 2] = blue;
            rgba[i + 3] = 255;
        }
        const std::filesystem::path path = std::filesystem::path(m_resources) / name;
        std::filesystem::create_directories(path.parent_path());
        engine::Image image;
        return image.initWithRawData(rgba.data(), width, height) &&
               image.saveToFile(path.string(), false);
    }

    /// Copies the project's font into the resource root as "fonts/CarterOne.ttf".
    bool installFont() {
        const char* source = getenv("BRIMBLE_SOURCE_DIR");
        if (source == nullptr) {
            return false;
        }
        const std::filesystem::path font =
            std::filesystem::path(source) / "assets" / "fonts" / "CarterOne.ttf";
        const std::filesystem::path target =
            std::filesystem::path(m_resources) / "fonts" / "CarterOne.ttf";
        std::error_code error;
        std::filesystem::create_directories(target.parent_path(), error);
        std::filesystem::copy_file(font, target,
                                   std::filesystem::copy_options::overwrite_existing, error);
        return !error;
    }

    /// Makes `scene` the running scene (or replaces the running one) and runs one frame.
    void run(engine::Scene* scene) {
        engine::Director* director = engine::Director::getInstance();
        if (director->getRunningScene() == nullptr) {
            director->runWithScene(scene);
        } else {
            director->replaceScene(scene);
        }
        director->stepFrame();
    }

    /// Runs `frames` fixed 1/60 s frames.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine::Director::getInstance()->stepFrame();
        }
    }

    /// Runs frames until `seconds` of frame time have passed.
    void advance(float seconds) {
        step(static_cast<int>(seconds / engine::Director::FIXED_FRAME_STEP + 0.5f));
    }

    /// A press and a release at `point` (design points) in one frame.
    void tap(engine::Vec2 point) {
        touch(engine::InputEvent::Kind::TouchBegan, point);
        touch(engine::InputEvent::Kind::TouchEnded, point);
        step();
    }

    /// Queues one touch phase at `point` (design points) for the next frame.
    void touch(engine::InputEvent::Kind phase, engine::Vec2 point) {
        const engine::Vec2 pixel = m_view->convertToPixels(point);
        m_view->queueTouch(phase, 0, pixel.x, pixel.y);
    }

    /// A key press or release, handled in the next frame (which this runs).
    void key(engine::KeyCode code, bool pressed) {
        m_view->queueKey(code, pressed);
        step();
    }

private:
    static std::string makeTempDir(const char* prefix) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
        return mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
    }

    std::string m_root;
    std::string m_resources;
    std::string m_data;
    engine::View* m_view = nullptr;
};
