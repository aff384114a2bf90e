#include "engine/director/Application.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Assert.h"
#include "engine/base/BackgroundWork.h"
#include "engine/base/Log.h"
#include "engine/director/Device.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/sdl/Platform.h"

#include <algorithm>
#include <cstdint>

namespace engine {
namespace {

Application* g_application = nullptr;

}  // namespace

Application::Application() {
    ENGINE_ASSERT(g_application == nullptr,
                  "Application: one exists already; make one per process and reach it "
                  "through getInstance()");
    if (g_application != nullptr) {
        logWarning("Application: a second application replaces the first");
    }
    g_application = this;
}

Application::~Application() {
    if (g_application == this) {
        g_application = nullptr;
    }
}

Application* Application::getInstance() {
    return g_application;
}

void Application::setAnimationInterval(float interval) {
    Director::getInstance()->setAnimationInterval(interval);
}

void Application::initGLContextAttrs() {}

bool Application::openURL(const std::string& url) {
    return Device::openURL(url);
}

void Application::followHostEvents(const View::HostEvents& events) {
    if (events.pauseToggled) {
        m_pausedByPlayer = !m_pausedByPlayer;
    }
    if (events.enteredBackground) {
        m_windowAway = true;
    } else if (events.enteredForeground) {
        m_windowAway = false;
    }
    // A pause the player asked for outlasts the window going away and coming back.
    const bool away = m_pausedByPlayer || m_windowAway;
    if (away && !m_inBackground) {
        m_inBackground = true;
        applicationDidEnterBackground();
    } else if (!away && m_inBackground) {
        m_inBackground = false;
        applicationWillEnterForeground();
    }
}

void Application::runFixedSteps(int steps, unsigned int& frame) {
    // Only the last step of a display frame is drawn: the others would never be seen, and
    // each present may wait for the display. A frame limit inside the steps makes the last
    // one run the one drawn, so the run ends on its last frame's picture.
    Director* director = Director::getInstance();
    const unsigned int limit = m_runSettings.maxFrames;
    if (limit != 0 && frame + static_cast<unsigned int>(steps) > limit) {
        steps = frame < limit ? static_cast<int>(limit - frame) : 0;
    }
    for (int i = 0; i < steps; ++i) {
        if (m_runSettings.beforeFrame) {
            m_runSettings.beforeFrame(frame);
        }
        // Not by switching drawing off: pictures made in an unshown step still go to the
        // screen as they are made, instead of waiting in memory for the frame that shows them.
        director->stepFrame(i + 1 == steps);
        ++frame;
        if (!director->isAnimating() || m_quitRequested) {
            break;  // the script sent the app away, or asked to stop
        }
    }
}

int Application::run() {
    if (!start()) {
        return 1;
    }
    for (;;) {
        const TickResult result = tick();
        if (result.done) {
            break;
        }
        // With vsync the present waited for the display; without it, or between steps of a
        // faster display, sleep to the next step, never spin. A still game sleeps until
        // something happens or a frame's time has passed.
        if (result.untilEvent) {
            Platform::waitForEvent(static_cast<int>(result.waitSeconds * 1000.0));
        } else if (result.waitSeconds > 0.001) {
            Platform::sleep(static_cast<uint32_t>(result.waitSeconds * 1000.0));
        }
    }
    return finish();
}

bool Application::start() {
    initGLContextAttrs();
    // The launch's sounds wait for the first frame: the window shows before the audio device
    // (which may take long to open) is asked for.
    AudioEngine::setSilent(m_runSettings.silentAudio);
    AudioEngine::deferDeviceToFirstFrame();
    Director* director = Director::getInstance();
    if (!applicationDidFinishLaunching()) {
        logError("Application: launch failed");
        director->end();
        return false;
    }
    View* view = director->getView();
    if (view == nullptr) {
        logError("Application: the launch made no view; nothing to run");
        director->end();
        return false;
    }
    view->retain();
    m_loop = Loop{};
    m_loop.view = view;
    m_loop.headless = view->isHeadless();
    m_loop.frequency = Platform::getCounterFrequency();
    m_loop.last = Platform::getCounter();
    m_loop.clock = FixedStepClock(Director::FIXED_FRAME_STEP);
    m_loop.clock.makeStepDue();
    m_quitRequested = false;
    return true;
}

bool Application::loopIsDone() const {
    return m_quitRequested || m_loop.hostQuit ||
           (m_runSettings.maxFrames != 0 && m_loop.frame >= m_runSettings.maxFrames);
}

void Application::followHostNow() {
    if (m_loop.view == nullptr) {
        return;
    }
    const View::HostEvents events = m_loop.view->pollEvents();
    m_loop.hostQuit = m_loop.hostQuit || events.quit;
    Director* director = Director::getInstance();
    const bool wasStopped = !director->isAnimating();
    followHostEvents(events);
    if (!wasStopped && !director->isAnimating() && !m_loop.headless) {
        // As the next tick would: the still picture under the stopped overlay, which is what
        // a phone's list of apps shows of a page sent away.
        director->drawStill();
    }
}

TickResult Application::tick() {
    TickResult result;
    if (m_loop.view == nullptr || loopIsDone()) {
        result.done = true;
        return result;
    }
    BackgroundWork::runFrameSteps();
    const View::HostEvents events = m_loop.view->pollEvents();
    if (events.quit) {
        m_loop.hostQuit = true;
        result.done = true;
        return result;
    }
    const bool wasStopped = !Director::getInstance()->isAnimating();
    followHostEvents(events);
    if (m_loop.headless) {
        result = stepHeadless();
    } else {
        result = stepWindowed(wasStopped, events.redraw);
    }
    result.done = loopIsDone();
    return result;
}

TickResult Application::stepHeadless() {
    // Fixed steps, as fast as the machine goes: a frame counts even while stopped, so a
    // script can bring the app back at a given frame.
    if (m_runSettings.beforeFrame) {
        m_runSettings.beforeFrame(m_loop.frame);
    }
    Director::getInstance()->stepFrame();
    ++m_loop.frame;
    return {};
}

TickResult Application::stepWindowed(bool wasStopped, bool redraw) {
    Director* director = Director::getInstance();
    TickResult result;
    const uint64_t now = Platform::getCounter();
    const double elapsed =
        static_cast<double>(now - m_loop.last) / static_cast<double>(m_loop.frequency);
    m_loop.last = now;
    if (!director->isAnimating()) {
        // In the background or paused: a still picture with the overlay when something
        // uncovered the window, then a wait until something happens or a frame's time has
        // passed, never a spin. The frame still counts, as headless, so a host's script can
        // bring the app back at a given frame and a frame limit is reached.
        if (m_runSettings.beforeFrame) {
            m_runSettings.beforeFrame(m_loop.frame);
        }
        if (!wasStopped || redraw) {
            director->drawStill();
        }
        m_loop.clock.reset();
        ++m_loop.frame;
        result.untilEvent = true;
        result.waitSeconds = director->getAnimationInterval();
        return result;
    }
    runFixedSteps(m_loop.clock.advance(elapsed), m_loop.frame);
    const double spent =
        static_cast<double>(Platform::getCounter() - now) / static_cast<double>(m_loop.frequency);
    result.waitSeconds = m_loop.clock.untilNextStep() - spent;
    return result;
}

int Application::finish() {
    if (m_runSettings.afterLastFrame) {
        m_runSettings.afterLastFrame();
    }
    if (m_loop.view != nullptr) {
        m_loop.view->release();
        m_loop.view = nullptr;
    }
    Director::getInstance()->end();
    return 0;
}

}  // namespace engine
