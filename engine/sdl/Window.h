#pragma once

#include "engine/base/InputEvent.h"
#include "engine/base/Rect.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Renderer;

/// How a window is opened (a settings struct with defaults). The host or the game gives the
/// frame and the title: the engine has none of its own.
struct WindowSettings {
    /// The frame (the emulated device screen) in pixels, 1 to 16384 a side; with
    /// frameFromDisplay, its shape.
    int frameWidth = 0;
    int frameHeight = 0;
    /// No window: an offscreen surface and a software renderer.
    bool headless = false;
    /// The window's title.
    std::string title;
    /// Wait for the display's refresh when presenting (windowed only).
    bool vsync = true;
    /// Windowed: draw each frame at the frame's own pixel size and show it scaled, so that
    /// readFrame() can give the frame's pixels (a screenshot of a windowed run). Off, frames
    /// are drawn straight at the window's size, which costs half as much.
    bool keepFramePixels = false;
    /// Windowed only: instead of the frame size above, the largest portrait frame of its
    /// shape that fits the display's usable area in drawable pixels (high-DPI aware).
    bool frameFromDisplay = false;
    /// Windowed only: a file of the game's own that keeps the window's place, size and
    /// fullscreen state between runs (WindowPlacement); empty keeps nothing.
    std::string placementFile;
    /// Windowed only: called once the window is made and its frame known (given in pixels),
    /// just before the renderer starts, a launch's longest wait: work for other threads
    /// meanwhile starts here. Also given what getLargestShownScale() will say, as the
    /// window's own pixel size tells it before a renderer reports its output size.
    std::function<void(int frameWidth, int frameHeight, float largestShownScale)> beforeRenderer;
    /// Windowed only: the window's icon as RGBA8888 pixels, `wide` × `high`, asked for once
    /// when the first frame has been shown (it would only delay that frame); false when
    /// there is none to be had (the icon is left as it is). Null: no icon.
    std::function<bool(std::vector<unsigned char>& rgba, int& wide, int& high)> icon;
};

/// What the host loop must react to, from Window::pollEvents().
struct WindowEvents {
    /// The window was closed.
    bool quit = false;
    bool enteredBackground = false;
    bool enteredForeground = false;
    /// The window needs drawing again (shown, resized) even if the game stands still.
    bool redraw = false;
};

/// Looks at a key press or release before it is queued: true when the caller takes it for
/// itself (a host key), so that it is not queued.
using KeyFilter = std::function<bool(const InputEvent& key)>;

/// The surface a View draws on. Windowed: an SDL window with an accelerated renderer
/// (vsync when the display gives it); the frame is drawn straight into the window's drawable
/// area (high-DPI pixels), scaled to fit it with the aspect kept and black bars round it:
/// the renderer's target is the fitted box, its scale the frame's times the box's over the
/// frame's size, so nodes go on drawing in points. With keepFramePixels the frame is drawn
/// into a texture of its own pixel size instead and that is shown scaled. Headless: SDL's
/// dummy video driver and a software renderer on an offscreen surface of the frame's size:
/// the same drawing code, real pixels.
///
/// The frame may be picked from the display (WindowSettings), and the window's place, size
/// and fullscreen state are restored from and kept in a placement file when the settings
/// name one.
///
/// Implements: one window, resizable, fullscreen on the desktop's resolution; the left
/// mouse button as touch 0 (moves only while pressed; cancelled when the window loses the
/// focus with the button down); a touch screen's fingers as touches 1 on; keys and game
/// controller buttons as engine key codes with the modifiers held (Escape, Backspace and a
/// controller's back button as Back), game controllers opened and closed as they are
/// plugged in and out (from the first frame shown on); the close button as quit;
/// minimising or losing focus as background, restoring or regaining it as foreground; the
/// window's icon; reading the frame back.
/// Does not: decide what a key means (the View's host keys do: fullscreen, pause, quit);
/// several windows, text input, key repeats, other mouse buttons or the wheel; read a frame
/// drawn straight into the window back.
class Window {
public:
    /// Opens the surface; null (logged) on failure.
    static std::unique_ptr<Window> open(const WindowSettings& settings);
    ~Window();

    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    Renderer& getRenderer() { return *m_renderer; }
    /// The frame in pixels: the settings' size, or the one picked from the display.
    int getFrameWidth() const { return m_frameWidth; }
    int getFrameHeight() const { return m_frameHeight; }
    bool isHeadless() const { return m_headless; }

    /// Targets the frame; `scaleX`/`scaleY` are frame pixels per design point (the window
    /// turns them into its own).
    void beginFrame(float scaleX, float scaleY, float originX, float originY);
    /// Windowed: shows the frame; after the first one, starts the game controllers and puts
    /// the settings' icon on the window. Headless: nothing (the surface holds the pixels).
    void endFrame();
    /// The last drawn frame at the frame's pixel size, RGBA8888 rows top to bottom. False
    /// (logged) for a window that draws straight at its own size (see keepFramePixels).
    [[nodiscard]] bool readFrame(std::vector<unsigned char>& rgba, int& width, int& height) const;
    /// The largest size the frame can be shown at over its own, per axis alike: 1 headless;
    /// in a window, the larger of its box now and the box the display's full screen gives.
    /// Pictures need no more pixels than that.
    float getLargestShownScale() const;

    /// Reads waiting events: touches (frame pixels) and keys (with their modifiers) go to the
    /// end of `input` in order, but for the keys `hostKeys` takes; the rest is reported.
    /// Headless, only a quit is reported.
    WindowEvents pollEvents(std::vector<InputEvent>& input, const KeyFilter& hostKeys = {});
    void setFullscreen(bool fullscreen);
    bool isFullscreen() const { return m_fullscreen; }
    /// Window pixel (drawable) to frame pixel, through the letterbox; false outside it.
    bool windowToFrame(float windowX, float windowY, float& frameX, float& frameY) const;
    /// True once the settings' icon is on the window.
    bool hasIcon() const;

    /// Its SDL side: the window, its renderer and surfaces, its input state (Window.cpp).
    struct Impl;

private:
    Window();
    bool openWindowed(const WindowSettings& settings);
    bool openHeadless();
    /// The frame fullscreen can show on `usable` (window points, `ratio` drawable pixels
    /// each), of the settings' frame's shape.
    void pickFrameFromDisplay(const Rect& usable, float ratio);
    /// Makes the renderer (accelerated, else software) and, to keep the frame's pixels, the
    /// frame's texture; false (logged) when it cannot.
    bool makeRenderer(bool vsync);
    /// The box the frame is shown in, from the renderer's output size.
    void computeLetterbox();
    /// The same for a drawable of `drawableW` × `drawableH` pixels.
    void computeLetterboxIn(int drawableW, int drawableH);
    void present();
    /// Puts the settings' icon on the window, the first time only.
    void showIcon();
    void cancelTouches(std::vector<InputEvent>& input);
    /// Writes the placement file, if the settings named one.
    void rememberPlacement();

    std::unique_ptr<Impl> m_impl;
    std::unique_ptr<Renderer> m_renderer;
    int m_frameWidth = 0;
    int m_frameHeight = 0;
    bool m_headless = true;
    bool m_fullscreen = false;
    bool m_keepFramePixels = false;
};

}  // namespace engine
