#pragma once

#include "engine/director/View.h"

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

    /// Context hook, launch, then the frame loop until the window closes or maxFrames
    /// frames have run; then Director::end(). Returns the process exit code.
    int run();

    /// Asks run() to return after the current frame.
    void quit() { m_quitRequested = true; }

    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

private:
    /// Background and foreground from the window's focus and the player's pause.
    void followHostEvents(const View::HostEvents& events);
    /// Runs `steps` frames (fewer if the app goes away or the frame limit comes first).
    void runFixedSteps(int steps, unsigned int& frame);

    RunSettings m_runSettings;
    bool m_quitRequested = false;
    bool m_inBackground = false;
    bool m_pausedByPlayer = false;
    bool m_windowAway = false;
};

}  // namespace engine
