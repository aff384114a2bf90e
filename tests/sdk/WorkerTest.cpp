// The services' worker where there are no threads (a page): its tasks run from the frame
// loop's steps on the main thread, in order and never before they are due; waiting for it
// runs what is queued; going away drops what waits.

#include "sdk/gpg/Worker.h"

#include "engine/base/BackgroundWork.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using engine::BackgroundWork;

namespace {

class SteppedWorker : public ::testing::Test {
protected:
    void SetUp() override { BackgroundWork::setModeForTesting(BackgroundWork::Mode::FrameSteps); }
    void TearDown() override { BackgroundWork::resetModeForTesting(); }
};

TEST_F(SteppedWorker, TasksRunFromFrameStepsInOrderOnceDueOnTheMainThread) {
    const std::thread::id main = std::this_thread::get_id();
    std::vector<std::string> ran;
    gpg::Worker worker;
    worker.post([&] {
        ran.push_back(std::this_thread::get_id() == main && worker.isWorkerThread()
                          ? "now, on the main thread as the worker"
                          : "now, elsewhere");
    });
    worker.post([&] { ran.push_back("later"); }, 40ms);
    worker.post([&] { ran.push_back("after later"); });
    EXPECT_TRUE(ran.empty()) << "posting runs nothing";
    EXPECT_FALSE(worker.isWorkerThread());
    BackgroundWork::runFrameSteps();
    EXPECT_EQ(ran, std::vector<std::string>{"now, on the main thread as the worker"})
        << "the delayed task holds back the ones after it";
    const auto due = std::chrono::steady_clock::now() + 40ms;
    while (std::chrono::steady_clock::now() < due) {
        std::this_thread::sleep_for(5ms);
    }
    BackgroundWork::runFrameSteps();
    EXPECT_EQ(ran, (std::vector<std::string>{"now, on the main thread as the worker", "later",
                                             "after later"}));
}

TEST_F(SteppedWorker, WaitingUntilIdleRunsWhatIsQueuedAndGoingAwayDropsIt) {
    std::vector<int> ran;
    {
        gpg::Worker worker;
        worker.post([&] { ran.push_back(1); }, 10s);
        worker.post([&] {
            ran.push_back(2);
            worker.post([&] { ran.push_back(3); });  // queued by a task: run too
        });
        worker.waitUntilIdle();
        EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
        worker.post([&] { ran.push_back(4); });
    }  // gone with a task queued
    BackgroundWork::runFrameSteps();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    auto abandoned = std::make_unique<gpg::Worker>();
    abandoned->post([&] { ran.push_back(5); });
    abandoned->abandon();
    BackgroundWork::runFrameSteps();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3})) << "an abandoned worker runs nothing more";
}

}  // namespace
