/*
 * Brings up the engine's Director with a headless view and lets a test drive it frame by frame.
 * The object has no state of its own: each call goes through the Director singleton or its current
 * view. Input is only queued on the view, so a step must follow before it takes effect; tap() and
 * back() include that step. Screenshots and pixel reads look at the frame already drawn, so a test
 * steps first and reads afterwards.
 */
#include "support/HeadlessEngine.h"

#include "engine/base/InputEvent.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TextureCache.h"
#include "engine/sdl/FontCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace testsupport {

HeadlessEngine::HeadlessEngine() {
    start(Options{});
}

HeadlessEngine::HeadlessEngine(const Options& options) {
    start(options);
}

HeadlessEngine::HeadlessEngine(const engine::Size& frame, const engine::Size& design) {
    Options options;
    options.frame = frame;
    options.design = design;
    start(options);
}

// Any earlier Director is destroyed first, so the view and settings go to a new one. When no view
// can be made this throws out of the constructor, and the destructor then does not run.
void HeadlessEngine::start(const Options& options) {
    engine::Director::destroyInstance();
    engine::ViewSettings settings;
    settings.frameSize = options.frame;
    settings.headless = true;
    engine::View* view = engine::View::createWithSettings("headless-test", settings);
    if (view == nullptr) {
        throw std::runtime_error("HeadlessEngine: no headless view (is SDL's dummy driver there?)");
    }
    engine::Director* director = engine::Director::getInstance();
    director->setView(view);
    view->setDesignResolutionSize(options.design.width, options.design.height, options.policy);
    director->setContentScaleFactor(options.contentScaleFactor);
    auto* files = engine::FileUtils::getInstance();
    // An empty option skips its setter, so FileUtils keeps the value it had before.
    if (!options.resourceRoot.empty()) {
        files->setResourceRoot(options.resourceRoot);
    }
    if (!options.searchPaths.empty()) {
        files->setSearchPaths(options.searchPaths);
    }
    if (!options.writablePath.empty()) {
        files->setWritablePath(options.writablePath);
    }
    engine::AutoreleasePool::getInstance().clear();
}

HeadlessEngine::~HeadlessEngine() {
    // The Director goes before the caches, so they are emptied after it has shut down. The
    // autorelease pool is cleared last to catch whatever the earlier steps put there.
    engine::Director::destroyInstance();
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::FontCache::getInstance().clear();
    engine::MainThreadQueue::getInstance().clear();
    engine::AutoreleasePool::getInstance().clear();
}

engine::Director* HeadlessEngine::director() const {
    return engine::Director::getInstance();
}

engine::View* HeadlessEngine::view() const {
    return engine::Director::getInstance()->getView();
}

void HeadlessEngine::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        director()->stepFrame();
    }
}

// The small subtraction absorbs float error before rounding up: a quotient of 30.00001 gives 30
// frames, not 31, while 30.6 still gives 31. Zero seconds runs no frame.
void HeadlessEngine::advance(float seconds) {
    step(static_cast<int>(std::ceil(seconds / engine::Director::FIXED_FRAME_STEP - 1e-3f)));
}

void HeadlessEngine::run(engine::Scene* scene) {
    // The first scene has nothing to replace, so it starts the Director; later ones take the place
    // of the running scene.
    if (director()->getRunningScene() == nullptr) {
        director()->runWithScene(scene);
    } else {
        director()->replaceScene(scene);
    }
    step();
}

// Takes the kind as an int because the header does not include InputEvent.h; the value is cast
// back here. The design point is converted to pixels when queued, with the view's settings at that
// moment.
void HeadlessEngine::queueTouch(int kind, const engine::Vec2& point, int id) {
    const engine::Vec2 pixel = view()->convertToPixels(point);
    view()->queueTouch(static_cast<engine::InputEvent::Kind>(kind), id, pixel.x, pixel.y);
}

void HeadlessEngine::touchBegan(const engine::Vec2& point, int id) {
    queueTouch(static_cast<int>(engine::InputEvent::Kind::TouchBegan), point, id);
}

void HeadlessEngine::touchMoved(const engine::Vec2& point, int id) {
    queueTouch(static_cast<int>(engine::InputEvent::Kind::TouchMoved), point, id);
}

void HeadlessEngine::touchEnded(const engine::Vec2& point, int id) {
    queueTouch(static_cast<int>(engine::InputEvent::Kind::TouchEnded), point, id);
}

void HeadlessEngine::touchCancelled(const engine::Vec2& point, int id) {
    queueTouch(static_cast<int>(engine::InputEvent::Kind::TouchCancelled), point, id);
}

// Both phases are queued before the single step, so one frame receives press and release together.
void HeadlessEngine::tap(const engine::Vec2& point) {
    touchBegan(point);
    touchEnded(point);
    step();
}

void HeadlessEngine::keyPressed(engine::KeyCode key) {
    view()->queueKey(key, true);
}

void HeadlessEngine::keyReleased(engine::KeyCode key) {
    view()->queueKey(key, false);
}

void HeadlessEngine::back() {
    keyPressed(engine::KeyCode::Back);
    keyReleased(engine::KeyCode::Back);
    step();
}

bool HeadlessEngine::screenshot(const std::string& path) const {
    return view()->saveFrameToPng(path);
}

engine::Color4B HeadlessEngine::pixelAt(const engine::Vec2& point) const {
    const engine::Vec2 pixel = view()->convertToPixels(point);
    // Floor, unlike a plain cast, sends -0.5 to -1, which the range check then rejects instead of
    // reading column or row 0.
    return pixelAtPixel(static_cast<int>(std::floor(pixel.x)),
                        static_cast<int>(std::floor(pixel.y)));
}

engine::Color4B HeadlessEngine::pixelAtPixel(int x, int y) const {
    std::vector<unsigned char> rgba;
    int width = 0;
    int height = 0;
    // The read comes first because it fills in the width and height that the other tests compare
    // against. A failed read and a point outside the frame both give transparent black, so a
    // caller cannot tell them from a pixel of that colour.
    if (!view()->readFramePixels(rgba, width, height) || x < 0 || y < 0 || x >= width ||
        y >= height) {
        return engine::Color4B::TRANSPARENT_BLACK;
    }
    // Rows are packed top to bottom at four bytes a pixel: in a frame 720 wide, pixel (10, 2)
    // starts at byte (2 * 720 + 10) * 4 = 5800.
    const size_t at =
        (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
}

bool HeadlessEngine::writeSolidPng(const std::string& path, int width, int height,
                                   const engine::Color4B& color) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        return false;
    }
    // The fill stores the alpha as given instead of blending it, so translucent colours reach the
    // file unchanged.
    SDL_FillRect(surface, nullptr,
                 SDL_MapRGBA(surface->format, color.r, color.g, color.b, color.a));
    // The result is kept so that the surface is freed whether or not the save worked.
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

// Without BRIMBLE_SOURCE_DIR the path is relative to the working directory, which must then be the
// source root.
std::string HeadlessEngine::projectFontPath() {
    const char* source = std::getenv("BRIMBLE_SOURCE_DIR");
    return std::string(source != nullptr ? source : ".") + "/assets/fonts/CarterOne.ttf";
}

}  // namespace testsupport
