#include "engine/director/Application.h"

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/director/Device.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"

#include <SDL.h>

namespace engine {
namespace {

Application* g_application = nullptr;

}  // namespace

Application::Application() {
    ENGINE_ASSERT(g_application == nullptr,
                  "Application: one exists already; make one per process and reach it "
                  "through getInstance()");
    if (g_application != nullptr) {
        log("Application: a second application replaces the first");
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

int Application::run() {
    initGLContextAttrs();
    Director* director = Director::getInstance();
    if (!applicationDidFinishLaunching()) {
        log("Application: launch failed");
        director->end();
        return 1;
    }
    View* view = director->getView();
    if (view == nullptr) {
        log("Application: the launch made no view; nothing to run");
        director->end();
        return 1;
    }
    view->retain();
    const bool headless = view->isHeadless();
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    unsigned int frame = 0;
    m_quitRequested = false;
    while (!m_quitRequested && (m_runSettings.maxFrames == 0 || frame < m_runSettings.maxFrames)) {
        const View::HostEvents events = view->pollEvents();
        if (events.quit) {
            break;
        }
        if (events.enteredBackground && !m_inBackground) {
            m_inBackground = true;
            applicationDidEnterBackground();
        } else if (events.enteredForeground && m_inBackground) {
            m_inBackground = false;
            applicationWillEnterForeground();
        }
        if (m_runSettings.beforeFrame) {
            m_runSettings.beforeFrame(frame);
        }
        if (headless) {
            // Fixed steps, as fast as the machine goes: a frame counts even while stopped,
            // so a script can bring the app back at a given frame.
            director->stepFrame();
            ++frame;
            continue;
        }
        const Uint64 frameStart = SDL_GetPerformanceCounter();
        const float dt = static_cast<float>(frameStart - last) / static_cast<float>(frequency);
        last = frameStart;
        if (!director->isAnimating()) {
            // In the background: sleep until something happens or a frame's time has
            // passed, never spin. The frame still counts, as headless, so a host's script
            // can bring the app back at a given frame and a frame limit is still reached.
            SDL_WaitEventTimeout(nullptr,
                                 static_cast<int>(director->getAnimationInterval() * 1000.0));
            ++frame;
            continue;
        }
        director->mainLoop(dt);
        ++frame;
        // vsync may be missing or faster than the interval: sleep to the next frame time,
        // measured with the high-resolution counter.
        const double interval = director->getAnimationInterval();
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) /
                             static_cast<double>(frequency);
        if (spent < interval) {
            const auto sleepMs = static_cast<Uint32>((interval - spent) * 1000.0);
            if (sleepMs > 0) {
                SDL_Delay(sleepMs);
            }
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
