/*
 * Steps scenes through the Director by hand and checks when they enter and exit, when touches
 * count and how much time a frame may add. NamedScene logs its lifecycle calls through g_events,
 * which the Scenes fixture points at its own list for the length of one test. Durations become
 * frame counts at 60 frames a second, so the order of hand-over, clearing the list and stepping
 * decides what a check sees.
 */
#include "engine/director/Director.h"

#include "engine/action/MoveBy.h"
#include "engine/director/TransitionFade.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Scene.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

std::vector<std::string>* g_events = nullptr;

/// A scene that writes its enter and exit into the shared event list.
class NamedScene : public Scene {
public:
    static NamedScene* create(const std::string& name) {
        auto* scene = new NamedScene();
        scene->init();
        scene->m_name = name;
        scene->autorelease();
        return scene;
    }
    void onEnter() override {
        Scene::onEnter();
        if (g_events != nullptr) {
            g_events->push_back(m_name + " enter");
        }
    }
    void onExit() override {
        Scene::onExit();
        if (g_events != nullptr) {
            g_events->push_back(m_name + " exit");
        }
    }

private:
    std::string m_name;
};

class Scenes : public ::testing::Test {
protected:
    Scenes() { g_events = &events; }
    // This body runs before the members are destroyed, so the pointer is already null while engine
    // goes down, and a scene that exits then writes nothing.
    ~Scenes() override { g_events = nullptr; }

    std::vector<std::string> events;
    testsupport::HeadlessEngine engine{{360.0f, 640.0f}, {360.0f, 640.0f}};
};

TEST_F(Scenes, TheFirstSceneEntersAfterTheCodeThatHandedItOverHasReturned) {
    // The launch call-back hands over the first scene, then starts services.
    Director::getInstance()->runWithScene(NamedScene::create("home"));
    events.push_back("services started");
    EXPECT_EQ(Director::getInstance()->getRunningScene(), nullptr);
    engine.step();
    EXPECT_EQ(events, (std::vector<std::string>{"services started", "home enter"}));
}

TEST_F(Scenes, CrossFadeEntersTheNewSceneAtItsStartAndExitsTheOldOneAtItsEnd) {
    engine.run(NamedScene::create("home"));
    NamedScene* game = NamedScene::create("game");
    Director::getInstance()->replaceScene(TransitionFade::create(1.0f, game));
    events.clear();
    engine.step();
    EXPECT_EQ(events, std::vector<std::string>{"game enter"});
    // With the step above this makes 59 frames, about 0.983 s of the 1 s fade. The three further
    // down reach 62, past the 60 that end it.
    engine.step(58);
    EXPECT_EQ(events, std::vector<std::string>{"game enter"}) << "the old scene left early";
    engine.step(3);
    EXPECT_EQ(events, (std::vector<std::string>{"game enter", "home exit"}));
    EXPECT_EQ(Director::getInstance()->getRunningScene(), game);
}

TEST_F(Scenes, TouchesAreIgnoredWhileACrossFadeRuns) {
    engine.run(NamedScene::create("home"));
    NamedScene* game = NamedScene::create("game");
    int touches = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&touches](Touch*, Event*) {
        ++touches;
        return true;
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                          game);
    Director::getInstance()->replaceScene(TransitionFade::create(0.5f, game));
    engine.step();
    engine.tap({100.0f, 100.0f});
    // The 0.5 s fade lasts 30 frames: these steps bring the count to 21, still inside it, and the
    // next 20 to 41, well past it.
    engine.step(20);
    EXPECT_EQ(touches, 0);
    engine.step(20);
    engine.tap({100.0f, 100.0f});
    EXPECT_EQ(touches, 1);
}

// The node moves 1 point a frame and the call-back is due after 24 frames, so both show how much
// time was counted: 12 frames before the stop, none during it, 14 after.
TEST_F(Scenes, StoppedLoopFreezesActionsAndCallBacksAndResumesWithoutAJump) {
    Scene* scene = Scene::create();
    engine.run(scene);
    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(MoveBy::create(1.0f, Vec2(60.0f, 0.0f)));
    int fired = 0;
    node->scheduleOnce([&fired](float) { ++fired; }, 0.4f, "later");
    engine.step(12);  // 0.2 s
    const float x = node->getPositionX();

    Director::getInstance()->stopAnimation();
    engine.step(300);
    Director::getInstance()->mainLoop(5.0f);
    EXPECT_FLOAT_EQ(node->getPositionX(), x);
    EXPECT_EQ(fired, 0);

    Director::getInstance()->startAnimation();
    Director::getInstance()->mainLoop(30.0f);  // the real time spent in the background
    // The step cap alone would let 1/30 s through and move the node 2 points. One point means the
    // first frame after a resume counts as an ordinary 1/60 s, whatever time was measured.
    EXPECT_NEAR(node->getPositionX(), x + 1.0f, 1e-3f) << "one frame's worth, not the pause";
    engine.step(10);  // 23 frames of frame time in all: short of 0.4 s
    EXPECT_EQ(fired, 0);
    engine.step(3);
    EXPECT_EQ(fired, 1);
}

TEST_F(Scenes, AFrameStepIsCappedSoAStallCannotTeleport) {
    Scene* scene = Scene::create();
    engine.run(scene);
    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(MoveBy::create(1.0f, Vec2(0.0f, -300.0f)));
    // Uncapped, 0.75 s at 300 points a second would move the node 225 points; the 10 expected
    // below are 1/30 s of movement.
    Director::getInstance()->mainLoop(0.75f);
    EXPECT_NEAR(node->getPositionY(), -10.0f, 1e-3f);
    EXPECT_FLOAT_EQ(Director::getInstance()->getDeltaTime(), Director::MAX_FRAME_STEP);
}

}  // namespace
