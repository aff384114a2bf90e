// Work away from the frame, both ways: on a thread of its own (the desktop), and as steps the
// frame loop runs on the main thread (a page), which a desktop test chooses to run here.

#include "engine/base/BackgroundWork.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using engine::BackgroundWork;

namespace {

// Each test sets the mode it means and leaves the build's behind.
class BackgroundWorkTest : public ::testing::Test {
protected:
    void TearDown() override { BackgroundWork::resetModeForTesting(); }
};

TEST_F(BackgroundWorkTest, ThisBuildHasThreadsAndTheBodyRunsOnOneJoinedAtTheEnd) {
    ASSERT_EQ(BackgroundWork::builtMode(), BackgroundWork::Mode::Threads);
    const std::thread::id main = std::this_thread::get_id();
    std::atomic<bool> onOwnThread{false};
    std::atomic<bool> sawItselfCurrent{false};
    bool stepped = false;
    {
        std::unique_ptr<BackgroundWork> work;
        std::atomic<bool> started{false};
        work = std::make_unique<BackgroundWork>(
            [&] {
                while (!started.load()) {
                    std::this_thread::yield();
                }
                onOwnThread = std::this_thread::get_id() != main;
                sawItselfCurrent = work->isCurrent();
            },
            [&] { stepped = true; });
        started = true;
        EXPECT_TRUE(work->hasThread());
        EXPECT_FALSE(work->isCurrent()) << "the main thread is not the work's";
        BackgroundWork::runFrameSteps();
    }  // joined here: what the body wrote is there to read
    EXPECT_TRUE(onOwnThread);
    EXPECT_TRUE(sawItselfCurrent);
    EXPECT_FALSE(stepped) << "work with a thread is never stepped";
}

TEST_F(BackgroundWorkTest, FrameStepsRunOnlyWhenTheLoopStepsThemInTheOrderStarted) {
    BackgroundWork::setModeForTesting(BackgroundWork::Mode::FrameSteps);
    std::vector<std::string> ran;
    bool bodyRan = false;
    auto first =
        std::make_unique<BackgroundWork>([&] { bodyRan = true; }, [&] { ran.push_back("first"); });
    BackgroundWork second(nullptr, [&] {
        ran.push_back(second.isCurrent() ? "second, current" : "second, not current");
    });
    EXPECT_FALSE(first->hasThread());
    EXPECT_TRUE(ran.empty()) << "nothing runs before the frame loop steps it";
    EXPECT_FALSE(first->isCurrent()) << "outside its step";
    BackgroundWork::runFrameSteps();
    BackgroundWork::runFrameSteps();
    EXPECT_EQ(ran,
              (std::vector<std::string>{"first", "second, current", "first", "second, current"}));
    first.reset();
    ran.clear();
    BackgroundWork::runFrameSteps();
    EXPECT_EQ(ran, std::vector<std::string>{"second, current"}) << "ended work is not stepped";
    EXPECT_FALSE(bodyRan) << "stepped work starts no thread";
}

// A step may end its own work, or another's, or start more: each runs only while alive,
// and work started in a step waits for the next frame.
TEST_F(BackgroundWorkTest, AStepMayEndItselfEndOthersAndStartMore) {
    BackgroundWork::setModeForTesting(BackgroundWork::Mode::FrameSteps);
    const size_t before = BackgroundWork::frameStepCount();
    std::vector<std::string> ran;
    std::unique_ptr<BackgroundWork> self;
    std::unique_ptr<BackgroundWork> victim;
    std::unique_ptr<BackgroundWork> later;
    self = std::make_unique<BackgroundWork>(nullptr, [&] {
        ran.push_back("self");
        victim.reset();
        later = std::make_unique<BackgroundWork>(nullptr, [&] { ran.push_back("later"); });
        const std::string note = "self ended within its step";
        self.reset();
        ran.push_back(note);  // still running, on its own copy of the step
    });
    victim = std::make_unique<BackgroundWork>(nullptr, [&] { ran.push_back("victim"); });
    BackgroundWork::runFrameSteps();
    EXPECT_EQ(ran, (std::vector<std::string>{"self", "self ended within its step"}));
    ran.clear();
    BackgroundWork::runFrameSteps();
    EXPECT_EQ(ran, std::vector<std::string>{"later"});
    later.reset();
    EXPECT_EQ(BackgroundWork::frameStepCount(), before);
}

TEST_F(BackgroundWorkTest, DetachedWorkIsSteppedNoMore) {
    BackgroundWork::setModeForTesting(BackgroundWork::Mode::FrameSteps);
    int steps = 0;
    BackgroundWork work(nullptr, [&] { ++steps; });
    BackgroundWork::runFrameSteps();
    work.detach();
    BackgroundWork::runFrameSteps();
    EXPECT_EQ(steps, 1);
}

}  // namespace
