#include "engine/director/Application.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/director/Device.h"
#include "engine/director/Director.h"
#include "engine/director/FixedStepClock.h"
#include "engine/director/View.h"
#include "engine/sdl/Platform.h"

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
    // each present may wait for the display.
    Director* director = Director::getInstance();
    for (int i = 0; i < steps; ++i) {
        if (m_runSettings.maxFrames != 0 && frame >= m_runSettings.maxFrames) {
            break;
        }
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
    initGLContextAttrs();
    // The launch's sounds wait for the first frame: the window shows before the audio device
    // (which may take long to open) is asked for.
    AudioEngine::setSilent(m_runSettings.silentAudio);
    AudioEngine::deferDeviceToFirstFrame();
    Director* director = Director::getInstance();
    if (!applicationDidFinishLaunching()) {
        logError("Application: launch failed");
        director->end();
        return 1;
    }
    View* view = director->getView();
    if (view == nullptr) {
        logError("Application: the launch made no view; nothing to run");
        director->end();
        return 1;
    }
    view->retain();
    const bool headless = view->isHeadless();
    const uint64_t frequency = Platform::getCounterFrequency();
    uint64_t last = Platform::getCounter();
    FixedStepClock clock(Director::FIXED_FRAME_STEP);
    clock.makeStepDue();
    unsigned int frame = 0;
    m_quitRequested = false;
    const auto done = [&] {
        return m_quitRequested ||
               (m_runSettings.maxFrames != 0 && frame >= m_runSettings.maxFrames);
    };
    while (!done()) {
        const View::HostEvents events = view->pollEvents();
        if (events.quit) {
            break;
        }
        const bool wasStopped = !director->isAnimating();
        followHostEvents(events);
        if (headless) {
            // Fixed steps, as fast as the machine goes: a frame counts even while stopped,
            // so a script can bring the app back at a given frame.
            if (m_runSettings.beforeFrame) {
                m_runSettings.beforeFrame(frame);
            }
            director->stepFrame();
            ++frame;
            continue;
        }
        const uint64_t now = Platform::getCounter();
        const double elapsed = static_cast<double>(now - last) / static_cast<double>(frequency);
        last = now;
        if (!director->isAnimating()) {
            // In the background or paused: a still picture with the overlay when something
            // uncovered the window, and a sleep until something happens or a frame's time
            // has passed, never a spin. The frame still counts, as headless, so a host's
            // script can bring the app back at a given frame and a frame limit is reached.
            if (m_runSettings.beforeFrame) {
                m_runSettings.beforeFrame(frame);
            }
            if (!wasStopped || events.redraw) {
                director->drawStill();
            }
            clock.reset();
            Platform::waitForEvent(static_cast<int>(director->getAnimationInterval() * 1000.0));
            ++frame;
            continue;
        }
        runFixedSteps(clock.advance(elapsed), frame);
        // With vsync the present waited for the display; without it, or between steps of a
        // faster display, sleep to the next step, never spin.
        const double spent =
            static_cast<double>(Platform::getCounter() - now) / static_cast<double>(frequency);
        const double wait = clock.untilNextStep() - spent;
        if (wait > 0.001) {
            Platform::sleep(static_cast<uint32_t>(wait * 1000.0));
        }
    }
    if (m_runSettings.afterLastFrame) {
        m_runSettings.afterLastFrame();
    }
    view->release();
    director->end();
    return 0;
}

}  // namespace engine
