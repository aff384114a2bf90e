#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

/// Where work that must not hold up a frame runs: the pictures decoded ahead, the audio
/// device's opening, the game services' tasks. The one place that chooses between the two
/// ways there are:
///
/// - `Threads` (the desktop): each piece of work runs its body on a thread of its own.
/// - `FrameSteps` (a page, which is served without cross-origin isolation and so has no
///   threads): nothing runs on its own; the frame loop calls each piece's step once per
///   frame, on the main thread (runFrameSteps(), from Application::tick()), and its owner
///   may run a step itself where it would have waited for the thread.
///
/// The build sets the mode (BRIMBLE_NO_THREADS in a page); a test may switch a desktop
/// build to `FrameSteps` to run the page's path where the sanitizers are. Main thread only,
/// but for what a thread body does itself.
class BackgroundWork {
public:
    enum class Mode { Threads, FrameSteps };

    /// The mode of this build: Threads, or FrameSteps where the build has no threads.
    static Mode builtMode();
    /// The mode new work takes: the build's, unless a test chose another.
    static Mode mode();
    /// Tests: new work from now on takes `mode` (a build without threads stays FrameSteps).
    static void setModeForTesting(Mode mode);
    /// Tests: back to the build's mode.
    static void resetModeForTesting();

    /// Starts work: in Threads mode `threadBody` runs now on a thread of its own (it must
    /// return once its owner asks it to stop); in FrameSteps mode `step` is called once per
    /// frame from runFrameSteps() until this object is destroyed (it must do a bounded piece
    /// and return, never wait for anything). Either may be empty in the mode that does not
    /// use it.
    BackgroundWork(std::function<void()> threadBody, std::function<void()> step);
    /// Waits for the thread to return (its owner has asked it to stop), or stops stepping.
    ~BackgroundWork();

    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;

    /// True when this work runs on a thread of its own.
    bool hasThread() const;
    /// True on this work's own thread, or inside its step.
    bool isCurrent() const;
    /// Threads: lets the thread end on its own and never waits for it (the process is
    /// exiting, and the thread may be blocked for good). FrameSteps: stops stepping.
    void detach();

    /// Calls the step of every piece of FrameSteps work alive, in the order they were
    /// started (work started or ended by a step counts from the next call). Does nothing
    /// when there is none. Main thread only.
    static void runFrameSteps();
    /// How many pieces of FrameSteps work are alive (tests).
    static size_t frameStepCount();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace engine
