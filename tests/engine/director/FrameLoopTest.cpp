// The window's frame loop: fixed steps from measured frame times, and the pause, run through
// Application::run() on SDL's dummy video driver with real SDL events pushed at given frames.

#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/director/FixedStepClock.h"
#include "engine/director/View.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TextureCache.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <map>
#include <string>
#include <thread>
#include <vector>

using namespace engine;

namespace {

TEST(FixedStepClock, FrameTimesBecomeWholeStepsWhateverTheDisplay) {
    constexpr double kStep = 1.0 / 60.0;
    struct Case {
        const char* display;
        std::vector<double> frameTimes;
        std::vector<int> steps;
    };
    const Case cases[] = {
        // A 60 Hz display with jitter, and 59.94 Hz: one step every frame.
        {"60 Hz", {0.0169, 0.0165, 0.0171, 0.0162}, {1, 1, 1, 1}},
        {"59.94 Hz", {0.016683, 0.016683, 0.016683}, {1, 1, 1}},
        // 120 Hz: a step every other frame.
        {"120 Hz", {kStep / 2, kStep / 2, kStep / 2, kStep / 2}, {0, 1, 0, 1}},
        // 30 Hz: two steps a frame.
        {"30 Hz", {2 * kStep, 2 * kStep}, {2, 2}},
        // A stall runs two steps and drops the rest: the game slows, it does not jump.
        {"stall", {0.5, kStep}, {2, 1}},
        {"no time", {0.0, -1.0}, {0, 0}},
    };
    for (const Case& c : cases) {
        FixedStepClock clock(kStep);
        std::vector<int> steps;
        for (double t : c.frameTimes) {
            steps.push_back(clock.advance(t));
        }
        EXPECT_EQ(steps, c.steps) << c.display;
    }
}

TEST(FixedStepClock, AStepMadeDueRunsAtOnceAndTheClockThenKeepsTime) {
    constexpr double kStep = 1.0 / 60.0;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A window's first frame: no time has passed yet, and none that can be read.
    for (double first : {0.0, 0.0001, -1.0, nan}) {
        FixedStepClock clock(kStep);
        clock.makeStepDue();
        EXPECT_EQ(clock.advance(first), 1) << first;
        // The step due was spent: the next one comes a step's time later, not sooner.
        EXPECT_EQ(clock.advance(kStep / 2), 0) << first;
        EXPECT_EQ(clock.advance(kStep / 2), 1) << first;
    }
}

// An application with a coloured scene that writes down its lifecycle calls.
class RecordingApplication : public Application {
public:
    bool applicationDidFinishLaunching() override {
        ViewSettings settings;
        settings.frameSize = Size(90.0f, 160.0f);
        settings.headless = false;
        settings.vsync = false;
        // The test reads each frame back, as a screenshot of a windowed run does.
        settings.keepFramePixels = true;
        View* view = View::createWithSettings("loop", settings);
        if (view == nullptr) {
            return false;
        }
        Director::getInstance()->setView(view);
        Scene* scene = Scene::create();
        scene->addChild(LayerColor::create(Color4B(0, 200, 0, 255), 90.0f, 160.0f));
        Director::getInstance()->runWithScene(scene);
        LayerColor* overlay = LayerColor::create(Color4B(200, 0, 0, 255), 90.0f, 160.0f);
        Director::getInstance()->setStoppedOverlay(overlay);
        return true;
    }
    void applicationDidEnterBackground() override {
        calls.push_back("background");
        Director::getInstance()->stopAnimation();
    }
    void applicationWillEnterForeground() override {
        calls.push_back("foreground");
        Director::getInstance()->startAnimation();
    }

    std::vector<std::string> calls;
};

class FrameLoop : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        Director::destroyInstance();
    }
    void TearDown() override {
        Director::destroyInstance();
        TextureCache::getInstance()->removeAllTextures();
    }

    static Uint32 windowId() {
        for (Uint32 id = 1; id < 64; ++id) {
            if (SDL_GetWindowFromID(id) != nullptr) {
                return id;
            }
        }
        return 0;
    }
    static void pushKey(SDL_Keycode key) {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event event{};
            event.type = type;
            event.key.windowID = windowId();
            event.key.keysym.sym = key;
            SDL_PushEvent(&event);
        }
    }
    static void pushWindowEvent(Uint8 what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = windowId();
        event.window.event = what;
        SDL_PushEvent(&event);
    }
    // The colour of the frame's middle pixel, as the last picture shows it.
    static std::string middleColour() {
        std::vector<unsigned char> rgba;
        int width = 0;
        int height = 0;
        if (!Director::getInstance()->getView()->readFramePixels(rgba, width, height)) {
            return "none";
        }
        const size_t at = (static_cast<size_t>(height / 2) * width + width / 2) * 4;
        return rgba[at] > 150       ? "red"
               : rgba[at + 1] > 150 ? "green"
               : rgba[at + 2] > 150 ? "blue"
                                    : "other";
    }
};

TEST_F(FrameLoop, PPausesAndResumesAndAPauseOutlastsTheWindowGoingAway) {
    RecordingApplication application;
    std::map<unsigned int, std::string> seen;
    RunSettings run;
    run.maxFrames = 40;
    run.beforeFrame = [&](unsigned int frame) {
        if (frame > 0) {
            seen[frame] = middleColour() + (Director::getInstance()->isAnimating() ? "" : " still");
        }
        switch (frame) {
        case 5:
            pushKey(SDLK_p);  // pause
            break;
        case 10:
            pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
            break;
        case 15:
            pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);  // still paused
            break;
        case 20:
            pushKey(SDLK_p);  // resume
            break;
        default:
            break;
        }
    };
    application.setRunSettings(run);
    EXPECT_EQ(application.run(), 0);
    EXPECT_EQ(application.calls, (std::vector<std::string>{"background", "foreground"}));
    EXPECT_EQ(seen[4], "green");
    // Paused: the game stands and the overlay is drawn over it.
    EXPECT_EQ(seen[8], "red still");
    EXPECT_EQ(seen[17], "red still");
    EXPECT_EQ(seen[30], "green");
}

// The loop driven from outside a frame at a time, as a page's animation frames drive it: a
// window hidden between frames (a tab behind another, a locked phone) is sent away at once
// by followHostNow(), before any frame runs, and comes back when shown; tick() never sleeps
// and says when the frame limit is reached, and finish() ends the run.
TEST_F(FrameLoop, StepsDrivenFromOutsideAndAHiddenWindowGoesAwayBetweenFrames) {
    RecordingApplication application;
    RunSettings run;
    run.maxFrames = 6;
    std::vector<unsigned int> frames;
    bool ended = false;
    run.beforeFrame = [&](unsigned int frame) { frames.push_back(frame); };
    run.afterLastFrame = [&] { ended = true; };
    application.setRunSettings(run);
    ASSERT_TRUE(application.start());
    int ticks = 0;
    const auto tickOnce = [&] {
        ++ticks;
        return application.tick();
    };
    while (frames.empty()) {
        ASSERT_FALSE(tickOnce().done);
    }
    pushWindowEvent(SDL_WINDOWEVENT_HIDDEN);
    application.followHostNow();
    EXPECT_EQ(application.calls, std::vector<std::string>{"background"});
    EXPECT_FALSE(Director::getInstance()->isAnimating());
    EXPECT_EQ(frames.size(), 1u) << "no frame ran for it";
    EXPECT_EQ(middleColour(), "red") << "the still picture under the stopped overlay";
    TickResult still = tickOnce();
    EXPECT_TRUE(still.untilEvent) << "a still game waits for something to happen";
    pushWindowEvent(SDL_WINDOWEVENT_SHOWN);
    TickResult result = tickOnce();
    EXPECT_EQ(application.calls, (std::vector<std::string>{"background", "foreground"}));
    while (!result.done && ticks < 1000) {
        // What the display's next frame would bring: the time the tick asked to wait.
        std::this_thread::sleep_for(std::chrono::duration<double>(result.waitSeconds));
        result = tickOnce();
    }
    EXPECT_TRUE(result.done);
    EXPECT_EQ(frames, (std::vector<unsigned int>{0, 1, 2, 3, 4, 5}));
    EXPECT_FALSE(ended);
    EXPECT_EQ(application.finish(), 0);
    EXPECT_TRUE(ended);
}

// A window that fell behind runs the steps it owes (two at most) in one display frame and
// draws the last of them. When the frame limit cuts such a pair short, the step run is the
// one drawn: the run's last picture (its screenshot) is its last frame's, as a replay's is.
TEST_F(FrameLoop, AFrameLimitInsideACatchUpDrawsTheLastFrameRun) {
    RecordingApplication application;
    RunSettings run;
    unsigned int framesRun = 0;
    unsigned int lastFrame = std::numeric_limits<unsigned int>::max();
    run.beforeFrame = [&](unsigned int frame) {
        ++framesRun;
        if (frame == lastFrame) {
            Scene* scene = Director::getInstance()->getRunningScene();
            scene->getChildren().front()->setColor(Color3B(0, 0, 200));
        }
    };
    application.setRunSettings(run);
    ASSERT_TRUE(application.start());
    TickResult result = application.tick();
    // Three frames more, each display frame 40 ms after the one before: two steps owed at
    // every one, so the limit falls inside the second pair.
    lastFrame = framesRun + 2;
    run.maxFrames = framesRun + 3;
    application.setRunSettings(run);
    for (int ticks = 0; !result.done && ticks < 10; ++ticks) {
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        result = application.tick();
    }
    EXPECT_TRUE(result.done);
    EXPECT_EQ(framesRun, lastFrame + 1);
    EXPECT_EQ(middleColour(), "blue") << "the last frame run was drawn";
    EXPECT_EQ(application.finish(), 0);
}

}  // namespace
