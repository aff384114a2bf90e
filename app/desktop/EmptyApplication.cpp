/*
 * Brings up a bare screen: it makes sure there is a view, sets a 375 by 667 design size, runs a
 * scene with one colour layer, and stops the animation while in the background.
 */
#include "EmptyApplication.h"

#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

bool EmptyApplication::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    // A view that is already set is reused. If creating one fails, launching stops before a scene
    // is made.
    if (director->getView() == nullptr) {
        engine::View* view = engine::View::create("Unlimited");
        if (view == nullptr) {
            return false;
        }
        director->setView(view);
    }
    director->getView()->setDesignResolutionSize(375.0f, 667.0f,
                                                 engine::ResolutionPolicy::FixedWidth);
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::LayerColor::create(engine::Color4B(126, 192, 238, 255)));
    director->runWithScene(scene);
    return true;
}

void EmptyApplication::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
}

void EmptyApplication::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
}
