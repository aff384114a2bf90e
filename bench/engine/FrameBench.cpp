// One headless frame of a busy scene: 100 sprites sliding back and forth and 10 labels,
// at 720 × 1280 pixels. The update alone, then update plus software drawing, against the
// 16.7 ms of a 60 Hz frame.

#include "engine/action/MoveBy.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/Sequence.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture2D.h"
#include "engine/scene/TextureCache.h"
#include "engine/sdl/FontCache.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Starts from a fresh director, because the benchmark library may call a benchmark function
// several times while it looks for an iteration count. Returns false when the view, the texture or
// a label cannot be made, and frame() then skips the benchmark.
bool buildScene() {
    Director::destroyInstance();
    ViewSettings settings;
    settings.frameSize = Size(720.0f, 1280.0f);
    settings.headless = true;
    View* view = View::createWithSettings("bench", settings);
    if (view == nullptr) {
        return false;
    }
    Director* director = Director::getInstance();
    director->setView(view);
    view->setDesignResolutionSize(375.0f, 667.0f, ResolutionPolicy::FixedWidth);
    // The frame width over the design width: 720 / 375 = 1.92. By that ratio the 96-pixel texture
    // comes to 50 design units. The three numbers must change together.
    director->setContentScaleFactor(1.92f);

    std::vector<unsigned char> pixels(96 * 96 * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = 240;
        pixels[i + 1] = static_cast<unsigned char>(i % 255);
        pixels[i + 2] = 60;
        // Pixels 0, 7, 14 and so on are half transparent. A row has 96 pixels and 96 % 7 = 5, so
        // the pattern shifts from one row to the next.
        pixels[i + 3] = (i / 4) % 7 == 0 ? 128 : 255;
    }
    auto* texture = new Texture2D();
    if (!texture->initWithData(pixels.data(), 96, 96)) {
        texture->release();
        return false;
    }
    texture->autorelease();

    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(126, 192, 238, 255)), -1);
    for (int i = 0; i < 100; ++i) {
        Sprite* sprite = Sprite::createWithTexture(texture);
        // Ten columns by ten rows. Sprite 37 is in column 7, row 3, at (270, 220).
        sprite->setPosition(25.0f + static_cast<float>(i % 10) * 35.0f,
                            40.0f + static_cast<float>(i / 10) * 60.0f);
        const float distance = 40.0f + static_cast<float>(i % 7) * 10.0f;
        // The two moves cancel out, so a sprite does not drift however long the benchmark runs.
        // Sprite 37 goes 60 units out in 0.7 s and back in 0.7 s. The nullptr ends the argument
        // list.
        sprite->runAction(RepeatForever::create(Sequence::create(
            MoveBy::create(0.5f + static_cast<float>(i % 5) * 0.1f, Vec2(distance, 0.0f)),
            MoveBy::create(0.5f + static_cast<float>(i % 5) * 0.1f, Vec2(-distance, 0.0f)),
            nullptr)));
        scene->addChild(sprite, i % 3);
    }
    const std::string font = std::string(BRIMBLE_SOURCE_DIR) + "/assets/fonts/CarterOne.ttf";
    for (int i = 0; i < 10; ++i) {
        Label* label = Label::createWithTTF("Score " + std::to_string(i * 1234), font, 24.0f);
        if (label == nullptr) {
            return false;
        }
        label->enableOutline(Color4B(190, 138, 44, 255), 2);
        label->setPosition(187.5f, 60.0f + static_cast<float>(i) * 60.0f);
        scene->addChild(label, 10);
    }
    director->runWithScene(scene);
    // One frame runs here so that first-frame work stays out of the timed loop.
    director->stepFrame();
    return true;
}

// The director goes before the caches its scene draws from. The pool is drained last, so that
// objects autoreleased by the earlier steps go too.
void tearDown() {
    Director::destroyInstance();
    TextureCache::getInstance()->removeAllTextures();
    FontCache::getInstance().clear();
    AutoreleasePool::getInstance().clear();
}

void frame(benchmark::State& state, bool draw) {
    if (!buildScene()) {
        state.SkipWithError("no headless view");
        return;
    }
    Director* director = Director::getInstance();
    // Set after buildScene(), which replaces the director: a switch set earlier would be on the
    // old one.
    director->setDrawingEnabled(draw);
    for (auto _ : state) {
        director->stepFrame();
    }
    tearDown();
}

void BM_FrameUpdate(benchmark::State& state) {
    frame(state, false);
}

void BM_FrameUpdateAndDraw(benchmark::State& state) {
    frame(state, true);
}

}  // namespace

// Reported in microseconds, but the drawn frame below in milliseconds.
BENCHMARK(BM_FrameUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameUpdateAndDraw)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
