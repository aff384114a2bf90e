#pragma once

#include "engine/base/InputEvent.h"
#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/director/GLContextAttrs.h"
#include "engine/director/HostKeys.h"
#include "engine/director/ResolutionPolicy.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class EventDispatcher;
class Renderer;
class Window;

/// How a host wants views made (a settings struct with defaults). The frame and the title
/// are the game's or the host's to give: the engine has none of its own.
struct ViewSettings {
    /// The emulated device screen, pixels (720 x 1280, say); with frameFromDisplay, its
    /// shape. Must be given.
    Size frameSize;
    /// No window: an offscreen surface and a software renderer.
    bool headless = false;
    /// Window title.
    std::string title;
    /// Wait for the display's refresh when presenting (windowed only).
    bool vsync = true;
    /// Windowed: draw at the frame's own pixel size and show that scaled, so the frame can
    /// be read back (a screenshot); otherwise frames are drawn at the window's size.
    bool keepFramePixels = false;
    /// Windowed only: instead of frameSize, the largest portrait frame of its shape that fits
    /// the display's usable area in drawable pixels (high-DPI aware).
    bool frameFromDisplay = false;
    /// Windowed only: a file of the game's own that keeps the window's place, size and
    /// fullscreen state between runs (WindowPlacement); empty keeps nothing.
    std::string placementFile;
    /// Windowed only: called with the frame (pixels) just before the renderer starts, a
    /// launch's longest wait, and the largest size the frame will be shown at over its own
    /// (WindowSettings::beforeRenderer).
    std::function<void(const Size& frame, float largestShownScale)> beforeRenderer;
    /// Windowed only: a picture file (full path) for the window's icon, decoded through
    /// Image once the first frame is shown; empty: no icon.
    std::string iconFile;
    /// The keys the host keeps for itself (fullscreen, pause, quit): see HostKeys.h.
    std::vector<HostKey> hostKeys = host_keys::desktop();
};

/// What the host loop must react to, from View::pollEvents().
struct HostEvents {
    /// The window was closed, or the host's quit key pressed.
    bool quit = false;
    bool enteredBackground = false;
    bool enteredForeground = false;
    /// The host's pause key (P or a game controller's start button): pause, or resume.
    bool pauseToggled = false;
    /// The window needs drawing again (shown, resized, fullscreen switched) even if the
    /// game stands still.
    bool redraw = false;
};

/// The device screen: the frame (pixels), the design resolution (points) and the mapping
/// between them; the drawing surface (a window, or an offscreen surface headless); and the
/// queue of raw input waiting for the next frame.
class View : public Ref {
public:
    /// A view named `viewName` made with the default settings; null (logged) if the backend cannot
    /// make its surface.
    static View* create(const std::string& viewName);
    /// A view made with `settings`.
    static View* createWithSettings(const std::string& viewName, const ViewSettings& settings);

    /// Settings used by create(); the host sets them before the application launches.
    static void setDefaultSettings(const ViewSettings& settings);
    static const ViewSettings& getDefaultSettings();
    /// The context request of Application::initGLContextAttrs().
    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

    ~View() override;

    const std::string& getViewName() const { return m_viewName; }
    bool isHeadless() const { return m_settings.headless; }

    /// Frame (emulated screen) size in pixels.
    const Size& getFrameSize() const { return m_frameSize; }
    /// Sets the design resolution and the policy that maps it onto the frame.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return m_designSize; }
    ResolutionPolicy getResolutionPolicy() const { return m_policy; }
    /// Pixels per design point, per axis.
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    /// Pixels per design point at the largest size this view shows the frame at: the
    /// frame's own headless; in a window, its full-screen size when that is larger.
    float getLargestPixelsPerPoint() const;
    /// Visible area in design points.
    Size getVisibleSize() const { return m_visibleSize; }
    /// The visible area, in points, of a `frame` (pixels) with design resolution `design`
    /// under `policy`: what a view of that frame will show, known before it is made.
    static Size visibleSizeFor(const Size& frame, const Size& design, ResolutionPolicy policy);
    /// Its pixels per design point, per axis (getScaleX(), getScaleY()), likewise.
    static Vec2 scaleFor(const Size& frame, const Size& design, ResolutionPolicy policy);
    Vec2 getVisibleOrigin() const { return m_visibleOrigin; }
    Rect getVisibleRect() const { return {m_visibleOrigin, m_visibleSize}; }

    /// Frame pixels (origin top-left) to design points (origin bottom-left).
    Vec2 convertToDesign(const Vec2& pixel) const;
    /// Design points to frame pixels (origin top-left).
    Vec2 convertToPixels(const Vec2& point) const;

    /// Queues a raw event (touch positions in frame pixels) for the next frame.
    void queueInput(const InputEvent& event);
    /// Queues a touch phase at frame pixels (x, y).
    void queueTouch(InputEvent::Kind phase, int touchId, float pixelX, float pixelY);
    /// Queues a key press or release.
    void queueKey(KeyCode key, bool pressed);
    size_t getQueuedInputCount() const { return m_input.size(); }
    /// Hands every queued event, in order, to `dispatcher` (the Director does this).
    void dispatchQueuedInput(EventDispatcher& dispatcher);
    /// The input queued for the next frame, in order.
    const std::vector<InputEvent>& getQueuedInput() const { return m_input; }
    /// Takes the queued input out of the queue (a host may queue it again, changed).
    std::vector<InputEvent> takeQueuedInput();
    /// Drops queued input (during a cross-fade, touches are ignored).
    void clearQueuedInput();
    /// Drops queued touches and keys but keeps touch cancellations, which still end touches
    /// that began earlier (what arrived while the app was away is never delivered).
    void discardQueuedInputKeepingCancels();

    /// What the host loop must react to, from pollEvents().
    using HostEvents = engine::HostEvents;
    /// Windowed: reads the window's events, queues the mouse (touch 0), a touch screen's
    /// fingers (touches 1 on), keys and game controller buttons, but for the host keys of
    /// the settings, which it follows instead (fullscreen is switched here); reports quit
    /// (window closed, the quit key), focus changes and pause presses. Headless: reports
    /// nothing.
    HostEvents pollEvents();
    /// Windowed only: fullscreen on or off.
    void setFullscreen(bool fullscreen);
    bool isFullscreen() const;
    /// True once the window shows the settings' icon (from the first frame shown on).
    bool hasWindowIcon() const;

    /// The renderer drawing this view's frame.
    Renderer* getRenderer() const;
    /// Starts a frame: the renderer targets the frame and clears it.
    void beginFrame();
    /// Ends a frame: windowed, the frame is shown scaled to fit the window (aspect kept).
    void endFrame();
    /// Saves the last drawn frame as a PNG at full path `path`.
    [[nodiscard]] bool saveFrameToPng(const std::string& path) const;
    /// Reads the last drawn frame at the frame's size (RGBA8888, rows top to bottom); false
    /// without a frame, or in a window that does not keep the frame's pixels.
    [[nodiscard]] bool readFramePixels(std::vector<unsigned char>& rgba, int& width,
                                       int& height) const;

    /// Closes the window or surface.
    void end();

private:
    View();
    bool init(const std::string& viewName, const ViewSettings& settings);
    void updateDesignResolution();
    /// Follows `key` when it is one of the host keys; false when it is the game's.
    bool followHostKey(const InputEvent& key, HostEvents& events);

    std::string m_viewName;
    ViewSettings m_settings;
    Size m_frameSize;
    Size m_designSize;
    ResolutionPolicy m_policy = ResolutionPolicy::FixedWidth;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    Size m_visibleSize;
    Vec2 m_visibleOrigin;
    std::vector<InputEvent> m_input;
    std::unique_ptr<Window> m_window;
};

}  // namespace engine
