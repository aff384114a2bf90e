#pragma once

#include "engine/director/FixedStepClock.h"
#include "engine/director/View.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

/// How Application::run() drives the loop (a settings struct with defaults).
struct RunSettings {
    /// Stop after this many frames; 0 runs until the window closes (headless: never 0 in
    /// practice; the host passes --frames).
    unsigned int maxFrames = 0;
    /// Called before each frame with the frame's number (0 first): a script player queues
    /// input on the View here, or sends the app to the background and back. A window runs
    /// fixed 1/60 s steps as real time passes, each step a frame, as headless does.
    std::function<void(unsigned int frame)> beforeFrame;
    /// Called once after the last frame, before the Director ends (screenshots, summaries).
    std::function<void()> afterLastFrame;
    /// No audio device at all (a headless run: nobody would hear it), unless the
    /// SDL_AUDIODRIVER environment variable chooses a driver (AudioEngine::setSilent()).
    bool silentAudio = false;
};

/// What one pass of the frame loop (Application::tick()) leaves its host to do before the
/// next. A loop of its own (the desktop) waits as it says; a host whose frames are the
/// display's own (a page's animation frames) calls again at the next one and ignores it.
struct TickResult {
    /// The loop has ended (the window closed, quit() was called, the frame limit was
    /// reached): call finish() next, and tick() no more.
    bool done = false;
    /// Seconds to wait before the next tick (0: at once).
    double waitSeconds = 0.0;
    /// Wait for the next event instead, for at most waitSeconds (the game stands still).
    bool untilEvent = false;
};

/// The application base: the engine calls its hooks, the game derives from it. One per
/// process: the constructor registers it as getInstance(), the destructor unregisters it.
///
/// Virtual slots, in this order: destructor, launch, background, foreground, frame-interval
/// setter, context-attributes hook.
class Application {
public:
    Application();
    virtual ~Application();

    /// Launch: make the view (if there is none), the first scene, start services. Returning
    /// false ends run() with exit code 1.
    virtual bool applicationDidFinishLaunching() = 0;
    /// The app went to the background (window minimised or unfocused).
    virtual void applicationDidEnterBackground() = 0;
    /// The app came back to the foreground.
    virtual void applicationWillEnterForeground() = 0;
    /// Wanted seconds between frames; forwards to the Director.
    virtual void setAnimationInterval(float interval);
    /// Runs before the view is made; call View::setGLContextAttrs() here.
    virtual void initGLContextAttrs();

    /// The application of this process, or null before one is made.
    static Application* getInstance();

    /// Opens `url` in the system browser (the desktop's opener); headless, it is only logged.
    /// False when the address is refused or the system cannot open it.
    bool openURL(const std::string& url);

    void setRunSettings(const RunSettings& settings) { m_runSettings = settings; }
    const RunSettings& getRunSettings() const { return m_runSettings; }

    /// start(), then tick() and its waits until it says the loop is done, then finish():
    /// the desktop's frame loop. Returns the process exit code (1 when the launch failed).
    int run();

    /// Context hook and launch. False (logged, the Director ended) when the launch failed
    /// or made no view: nothing else is to be called then.
    bool start();
    /// One pass of the frame loop after start(): the host's events, then as many fixed
    /// 1/60 s steps as real time has brought (headless: one), only the last one drawn; a
    /// stopped game counts a frame and shows a still picture when uncovered. Never sleeps.
    TickResult tick();
    /// After the last tick(): afterLastFrame, then Director::end(). Returns the exit code.
    int finish();
    /// Reads the host's events now, between frames, and follows background and foreground,
    /// without running a frame (a window sent away shows its still picture under the
    /// stopped overlay): a page that is hidden hears it here, before the browser stops its
    /// frames. Input read stays queued for the next frame; a quit ends the next tick().
    void followHostNow();

    /// Asks run() to return after the current frame.
    void quit() { m_quitRequested = true; }

    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

private:
    /// Background and foreground from the window's focus and the player's pause.
    void followHostEvents(const View::HostEvents& events);
    /// Runs `steps` frames (fewer if the app goes away or the frame limit comes first).
    void runFixedSteps(int steps, unsigned int& frame);

    /// What tick() carries from one pass to the next.
    struct Loop {
        View* view = nullptr;
        bool headless = false;
        uint64_t frequency = 1;
        uint64_t last = 0;
        FixedStepClock clock{1.0 / 60.0};
        unsigned int frame = 0;
        bool hostQuit = false;
    };
    /// True once quit() was called, the host asked to quit or the frame limit was reached.
    bool loopIsDone() const;
    /// tick()'s frame headless: one fixed step.
    TickResult stepHeadless();
    /// tick()'s frame in a window: the steps real time has brought, or a still picture.
    TickResult stepWindowed(bool wasStopped, bool redraw);

    RunSettings m_runSettings;
    Loop m_loop;
    bool m_quitRequested = false;
    bool m_inBackground = false;
    bool m_pausedByPlayer = false;
    bool m_windowAway = false;
};

}  // namespace engine
