/*
 * Checks when scheduled call-backs run, counted in hand-stepped frames of 1/60 s: one-shots,
 * repeating call-backs, the per-frame update and work posted from another thread. The fixture puts
 * a fresh scene on screen before each test, and the call-backs hang on that scene or on a child of
 * it. They write into locals of the test, which are read between steps.
 */
#include "engine/director/Scheduler.h"

#include "engine/base/MainThreadQueue.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace engine;

namespace {

class Scheduling : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        engine.run(scene);
    }

    testsupport::HeadlessEngine engine{{360.0f, 640.0f}, {360.0f, 640.0f}};
    Scene* scene = nullptr;
};

TEST_F(Scheduling, OneShotFiresOnceWhenItsDelayHasPassed) {
    std::vector<unsigned int> firedAt;
    scene->scheduleOnce(
        [&](float) { firedAt.push_back(Director::getInstance()->getTotalFrames()); }, 0.25f,
        "banner");
    const unsigned int start = Director::getInstance()->getTotalFrames();
    engine.step(14);
    EXPECT_TRUE(firedAt.empty()) << "fired before 0.25 s";
    engine.step(106);
    ASSERT_EQ(firedAt.size(), 1u);
    // 0.25 s is 15 frames. An upper bound lets the test pass whether the frame counter moves
    // before or after the call-backs run. The 120 frames stepped in all would expose a timer that
    // repeats.
    EXPECT_LE(firedAt[0] - start, 15u);
    EXPECT_FALSE(scene->isScheduled("banner"));
}

TEST_F(Scheduling, SameKeyReplacesAndUnscheduleCancels) {
    int first = 0;
    int second = 0;
    scene->scheduleOnce([&](float) { ++first; }, 0.1f, "k");
    scene->scheduleOnce([&](float) { ++second; }, 0.1f, "k");
    int cancelled = 0;
    scene->scheduleOnce([&](float) { ++cancelled; }, 0.1f, "gone");
    scene->unschedule("gone");
    // All three delays are 6 frames, so 20 leave ample time for a replaced or cancelled call-back
    // to show itself.
    engine.step(20);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(cancelled, 0);
}

TEST_F(Scheduling, CallBacksScheduledOrCancelledFromACallBackTakeEffectSafely) {
    int ticks = 0;
    int child = 0;
    int victim = 0;
    scene->schedule([&](float) { ++victim; }, 0.0f, "victim");
    scene->schedule(
        [&](float) {
            ++ticks;
            scene->unschedule("victim");  // later in the same pass: never runs again
            // The closure is still in use after this call: the next line reads its captures. The
            // scheduler therefore has to keep a running call-back alive even when it is
            // unscheduled from inside.
            scene->unschedule("ticker");  // itself
            scene->schedule([&](float) { ++child; }, 0.0f, "child");  // from the next frame
        },
        0.0f, "ticker");
    engine.step();
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(child, 0) << "a call-back scheduled during a frame ran in that frame";
    // The victim was scheduled first and may have had its turn before the ticker cancelled it, so
    // 0 and 1 are both right; what matters is that the count then stays put.
    EXPECT_LE(victim, 1);
    const int victimAfterFirst = victim;
    engine.step(3);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(child, 3);
    EXPECT_EQ(victim, victimAfterFirst);
}

TEST_F(Scheduling, CallBackThatRemovesItsOwnNodeIsSafe) {
    Node* node = Node::create();
    scene->addChild(node);
    // Starts false, so a true at the end proves both that the call-back ran and that the node had
    // been detached by then.
    bool after = false;
    node->scheduleOnce(
        [node, &after](float) {
            node->removeFromParent();
            after = node->getParent() == nullptr;  // still alive until the call-back returns
        },
        0.0f, "self");
    engine.step(2);
    EXPECT_TRUE(after);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(Scheduling, PerFrameUpdateRunsEveryFrameWithTheFrameStep) {
    struct Ticker : Node {
        std::vector<float> steps;
        void update(float dt) override { steps.push_back(dt); }
    };
    auto* ticker = new Ticker();
    ticker->init();
    ticker->autorelease();
    scene->addChild(ticker);
    ticker->scheduleUpdate();
    engine.step(3);
    ticker->unscheduleUpdate();
    engine.step(3);
    ASSERT_EQ(ticker->steps.size(), 3u);
    EXPECT_FLOAT_EQ(ticker->steps[0], Director::FIXED_FRAME_STEP);
}

TEST_F(Scheduling, WorkPostedFromAnotherThreadRunsOnTheMainThreadNextFrame) {
    const std::thread::id mainThread = std::this_thread::get_id();
    std::atomic<bool> ranOnMain{false};
    std::atomic<int> runs{0};
    std::thread worker([&] {
        Director::getInstance()->getScheduler()->performFunctionInMainThread([&] {
            ranOnMain = std::this_thread::get_id() == mainThread;
            ++runs;
        });
    });
    worker.join();
    // The join means the work has certainly been posted, so a count of 0 shows that posting only
    // queues it and does not run it on the worker.
    EXPECT_EQ(runs.load(), 0);
    engine.step();
    EXPECT_EQ(runs.load(), 1);
    EXPECT_TRUE(ranOnMain.load());
}

}  // namespace
