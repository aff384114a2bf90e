/*
 * Launch prepares the director in a fixed order: a view, the content scale and design size, then
 * the scene. The scene comes last because its pictures are rasterised at the director's content
 * scale while it is being built. A view already set on the director is kept, and a missing view or
 * scene ends the launch with false.
 */
#include "KitDemoApplication.h"

#include "KitDemoScene.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/ResolutionPolicy.h"
#include "engine/director/View.h"

#include <algorithm>

namespace {

// 1536 / 375 is 4.096 and 2272 / 667 is about 3.406, so the height ratio, the smaller, becomes the
// content scale.
constexpr float kDesignWidth = 375.0f;
constexpr float kDesignHeight = 667.0f;

}  // namespace

bool KitDemoApplication::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    if (director->getView() == nullptr) {
        engine::View* view = engine::View::create("Kit demo");
        if (view == nullptr) {
            return false;
        }
        director->setView(view);
    }
    // The scale the game's launch gives this design, so the drawn pictures measure as the
    // game's would.
    director->setContentScaleFactor(std::min(1536.0f / kDesignWidth, 2272.0f / kDesignHeight));
    director->getView()->setDesignResolutionSize(kDesignWidth, kDesignHeight,
                                                 engine::ResolutionPolicy::FixedWidth);
    KitDemoScene* scene = KitDemoScene::create();
    if (scene == nullptr) {
        engine::logError("KitDemoApplication: the demo screen could not be built");
        return false;
    }
    director->runWithScene(scene);
    return true;
}

void KitDemoApplication::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
}

void KitDemoApplication::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
}
