#pragma once

#include "engine/base/InputEvent.h"
#include "engine/sdl/WindowPlacement.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

typedef union SDL_Event SDL_Event;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

class GameControllers;
class Renderer;
enum class HostAction;

/// How a window is opened (a settings struct with defaults).
struct WindowSettings {
    /// The frame (the emulated device screen) in pixels, 1 to 16384 a side.
    int frameWidth = 720;
    int frameHeight = 1280;
    /// No window: an offscreen surface and a software renderer.
    bool headless = false;
    std::string title = "Brimble";
    /// Wait for the display's refresh when presenting (windowed only).
    bool vsync = true;
    /// Windowed: draw each frame at the frame's own pixel size and show it scaled, so that
    /// readFrame() can give the frame's pixels (a screenshot of a windowed run). Off, frames
    /// are drawn straight at the window's size, which costs half as much.
    bool keepFramePixels = false;
    /// Windowed only: instead of the frame size above, the largest portrait frame of 720 x
    /// 1280's shape that fits the display's usable area in drawable pixels (high-DPI aware).
    bool frameFromDisplay = false;
    /// Windowed only: a file of the game's own that keeps the window's place, size and
    /// fullscreen state between runs (WindowPlacement); empty keeps nothing.
    std::string placementFile;
    /// Windowed only: called once the window is made and its frame known (given in pixels),
    /// just before the renderer starts, a launch's longest wait: work for other threads
    /// meanwhile starts here. Also given what getLargestShownScale() will say, as the
    /// window's own pixel size tells it before a renderer reports its output size.
    std::function<void(int frameWidth, int frameHeight, float largestShownScale)> beforeRenderer;
};

/// What the host loop must react to, from Window::pollEvents().
struct WindowEvents {
    bool quit = false;
    bool enteredBackground = false;
    bool enteredForeground = false;
    /// P or a game controller's start button: pause, or resume.
    bool pauseToggled = false;
    /// The window needs drawing again (shown, resized) even if the game stands still.
    bool redraw = false;
};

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
/// Implements: one window, resizable, fullscreen on the desktop's resolution (F11); the
/// left mouse button as touch 0 (moves only while pressed; cancelled when the window loses
/// the focus with the button down); a touch screen's fingers as touches 1 on; keys and game
/// controller buttons as engine key codes (see KeyMapping), game controllers opened and
/// closed as they are plugged in and out (from the first frame shown on); Ctrl+Q and the
/// close button as quit, P and a controller's start button as a pause press; minimising or
/// losing focus as background, restoring or regaining it as foreground; reading the frame
/// back.
/// Does not: several windows, text input, other mouse buttons or the wheel; read a frame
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
    bool isHeadless() const { return m_window == nullptr; }

    /// Targets the frame; `scaleX`/`scaleY` are frame pixels per design point (the window
    /// turns them into its own).
    void beginFrame(float scaleX, float scaleY, float originX, float originY);
    /// Windowed: shows the frame, and after the first one starts the game controllers.
    /// Headless: nothing (the surface holds the pixels).
    void endFrame();
    /// The last drawn frame at the frame's pixel size, RGBA8888 rows top to bottom. False
    /// (logged) for a window that draws straight at its own size (see keepFramePixels).
    [[nodiscard]] bool readFrame(std::vector<unsigned char>& rgba, int& width, int& height) const;
    /// The largest size the frame can be shown at over its own, per axis alike: 1 headless;
    /// in a window, the larger of its box now and the box the display's full screen gives.
    /// Pictures need no more pixels than that.
    float getLargestShownScale() const;

    /// Reads waiting events: touches (frame pixels) and keys go to the end of `input`;
    /// the rest is reported. Headless, only a quit is reported.
    WindowEvents pollEvents(std::vector<InputEvent>& input);
    void setFullscreen(bool fullscreen);
    bool isFullscreen() const { return m_fullscreen; }
    /// Window pixel (drawable) to frame pixel, through the letterbox; false outside it.
    bool windowToFrame(float windowX, float windowY, float& frameX, float& frameY) const;

private:
    Window() = default;
    bool openWindowed(const WindowSettings& settings);
    bool openHeadless();
    /// The box the frame is shown in, from the renderer's output size.
    void computeLetterbox();
    /// The same for a drawable of `drawableW` × `drawableH` pixels.
    void computeLetterboxIn(int drawableW, int drawableH);
    void present();
    void applyHostAction(HostAction action, WindowEvents& result);
    void handleMouse(const SDL_Event& event, std::vector<InputEvent>& input);
    void handleFinger(const SDL_Event& event, std::vector<InputEvent>& input);
    void cancelTouches(std::vector<InputEvent>& input);
    WindowPlacement currentPlacement() const;
    /// Drawable pixels per window point on display `display`.
    static float pixelRatioOn(int display);
    /// Writes the placement file, if the settings named one.
    void rememberPlacement();

    SDL_Window* m_window = nullptr;
    SDL_Surface* m_surface = nullptr;
    SDL_Renderer* m_sdlRenderer = nullptr;
    SDL_Texture* m_frameTexture = nullptr;
    std::unique_ptr<Renderer> m_renderer;
    std::unique_ptr<GameControllers> m_controllers;
    /// Touch ids of the fingers down now, by SDL finger id.
    std::map<int64_t, int> m_fingers;
    int m_frameWidth = 0;
    int m_frameHeight = 0;
    int m_boxX = 0;
    int m_boxY = 0;
    int m_boxW = 0;
    int m_boxH = 0;
    float m_pointsToDrawable = 1.0f;
    bool m_fullscreen = false;
    bool m_mouseDown = false;
    bool m_focused = true;
    bool m_minimised = false;
    bool m_ownsVideo = false;
    bool m_keepFramePixels = false;
    std::string m_placementFile;
    WindowPlacement m_windowedPlacement;
};

}  // namespace engine
