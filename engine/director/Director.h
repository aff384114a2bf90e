#pragma once

#include "engine/base/Rect.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class ActionManager;
class EventDispatcher;
class Node;
class Renderer;
class Scene;
class Scheduler;
class TransitionScene;
class View;

/// The frame loop and the running scene. One per process (getInstance()).
///
/// A frame (mainLoop): a scene handed over since the last frame takes over; queued input
/// is dispatched in order; the scheduler runs (main-thread queue, actions, updates,
/// timers); the scene is drawn; the autorelease pool is drained. A frame's time step is
/// capped at 1/30 s, so a stall cannot carry a moving node past a test line in one step.
///
/// stopAnimation() freezes everything (no frame runs, nothing moves, no call-back fires);
/// startAnimation() resumes, and the first frame after it steps as if no time had passed
/// in between. Main thread only.
class Director {
public:
    /// Longest time step of one frame, in seconds.
    static constexpr float MAX_FRAME_STEP = 1.0f / 30.0f;
    /// The fixed step of stepFrame(), in seconds.
    static constexpr float FIXED_FRAME_STEP = 1.0f / 60.0f;

    static Director* getInstance();
    /// The Director if one exists, without making one (destructors use this).
    static Director* getInstanceIfAlive();
    /// Ends the running scene and frees the Director (tests, process exit). The next
    /// getInstance() starts a fresh one.
    static void destroyInstance();

    /// Sets the view (retained); frame size, design resolution and drawing come from it.
    void setView(View* view);
    View* getView() const { return m_view; }
    /// The renderer of the view, or null without one.
    Renderer* getRenderer() const;

    /// Makes `scene` the first running scene. It enters at the start of the next frame, so
    /// code that hands it over (the launch call-back) finishes before its onEnter runs.
    void runWithScene(Scene* scene);
    /// Replaces the running scene at the start of the next frame; a TransitionFade is
    /// welcome here. The old scene exits (with clean-up) and is released.
    void replaceScene(Scene* scene);
    /// The scene now running (during a cross-fade: the transition); null before the first.
    Scene* getRunningScene() const { return m_runningScene; }
    /// True while a scene change waits for the next frame.
    bool hasPendingScene() const { return m_nextScene != nullptr; }

    /// Stops the frame loop (the app goes to the background).
    void stopAnimation();
    /// Restarts the frame loop; the next frame steps by its normal step, not the pause.
    /// Touches and keys queued while stopped are dropped (touch cancellations are kept).
    void startAnimation();
    bool isAnimating() const { return m_animating; }
    /// Wanted seconds between frames (1/60 by default).
    void setAnimationInterval(float seconds);
    float getAnimationInterval() const { return m_animationInterval; }

    /// Runs one frame of `dt` seconds (capped at MAX_FRAME_STEP). Does nothing while the
    /// loop is stopped. The host calls it with measured time.
    void mainLoop(float dt);
    /// Runs one frame of exactly FIXED_FRAME_STEP (headless hosts, tests); `draw` false
    /// runs it without drawing it (a step of a display frame that shows only its last).
    void stepFrame(bool draw = true);
    /// The time step of the last frame, seconds.
    float getDeltaTime() const { return m_deltaTime; }
    /// Frames run so far.
    unsigned int getTotalFrames() const { return m_totalFrames; }

    /// How many frames were drawn and shown, and when the first and the latest of them were
    /// (the steady clock, which a launcher can read too: start-up is the first one's time
    /// less the launch's).
    struct DrawnFrames {
        unsigned int count = 0;
        std::chrono::steady_clock::time_point first;
        std::chrono::steady_clock::time_point last;
    };
    const DrawnFrames& getDrawnFrames() const { return m_drawnFrames; }

    /// Drawing on (default) or off: a headless run may skip frames nobody looks at.
    void setDrawingEnabled(bool enabled) { m_drawingEnabled = enabled; }
    bool isDrawingEnabled() const { return m_drawingEnabled; }
    /// A node drawn over the running scene in the pictures drawStill() makes while the loop
    /// is stopped (a "Paused" sign); retained; null for none.
    void setStoppedOverlay(Node* overlay);
    Node* getStoppedOverlay() const { return m_stoppedOverlay; }
    /// A node drawn over every running scene, the stopped overlay included, and kept across
    /// scene changes (a short notice); it runs its actions as a node in a scene does while
    /// the loop runs. Retained and entered; the one before exits. Null for none.
    void setNotificationNode(Node* node);
    Node* getNotificationNode() const { return m_notificationNode; }
    /// Draws the running scene as it stands, without stepping time or handling input, and
    /// the stopped overlay over it while the loop is stopped: a window in the background or
    /// paused still shows a picture when it is uncovered or resized.
    void drawStill();

    /// Calls `task` once after the next frame has been drawn (captures, screenshots). It
    /// runs at once if the loop is stopped or there is no view.
    void runAfterNextDraw(std::function<void()> task);

    /// Design resolution size (points), or the frame size without a design resolution.
    Size getWinSize() const;
    /// Frame size in pixels.
    Size getWinSizeInPixels() const;
    /// Visible size in design points.
    Size getVisibleSize() const;
    /// Visible origin in design points ((0, 0) with the fixed-width policy).
    Vec2 getVisibleOrigin() const;
    /// Window pixels (origin top-left) to design points (origin bottom-left).
    Vec2 convertToGL(const Vec2& pixel) const;

    /// Pixels of a picture per design point (textures of N pixels measure N / factor).
    void setContentScaleFactor(float factor);
    float getContentScaleFactor() const { return m_contentScaleFactor; }
    /// The most pixels worth holding for each pixel a picture measures: the pixels a design
    /// point takes at the largest size the view shows, over the content scale factor. 0
    /// without a view (keep every pixel).
    float getPictureHoldScale() const;

    Scheduler* getScheduler() const { return m_scheduler.get(); }
    ActionManager* getActionManager() const { return m_actionManager.get(); }
    EventDispatcher* getEventDispatcher() const { return m_eventDispatcher.get(); }

    /// Ends the running scene, stops the loop and drops the view (the host's exit path).
    void end();

    /// Called by a transition when it has run its time. At the start of the next frame its
    /// incoming scene becomes the running scene (without entering again) and the old one
    /// exits.
    void transitionDidFinish(TransitionScene* transition);

    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

private:
    Director();
    ~Director();

    /// One frame of `dt` seconds, drawn when `draw` (and drawing is on).
    void runFrame(float dt, bool draw);
    void applyPendingScene();
    void endTransition(TransitionScene* transition);
    void drawScene();

    View* m_view = nullptr;
    Scene* m_runningScene = nullptr;
    Scene* m_nextScene = nullptr;
    std::unique_ptr<Scheduler> m_scheduler;
    std::unique_ptr<ActionManager> m_actionManager;
    std::unique_ptr<EventDispatcher> m_eventDispatcher;
    std::vector<std::function<void()>> m_afterDraw;
    float m_animationInterval = 1.0f / 60.0f;
    float m_deltaTime = 0.0f;
    float m_contentScaleFactor = 1.0f;
    unsigned int m_totalFrames = 0;
    DrawnFrames m_drawnFrames;
    bool m_animating = true;
    bool m_drawingEnabled = true;
    /// A scene was let go this frame: the pictures only it used go at the frame's end.
    bool m_screenLeft = false;
    bool m_inFrame = false;
    bool m_resumeWithoutJump = false;
    TransitionScene* m_finishedTransition = nullptr;
    Node* m_stoppedOverlay = nullptr;
    Node* m_notificationNode = nullptr;
};

}  // namespace engine
