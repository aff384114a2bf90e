#pragma once

#include "engine/director/View.h"
#include "engine/sdl/WindowPlacement.h"

#include <cstdint>
#include <map>
#include <memory>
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

/// The SDL2 surface a View draws on. Windowed: an SDL window with an accelerated renderer
/// (vsync when the display gives it); the frame is drawn into a texture of the frame's
/// pixel size and shown scaled to fit the window's drawable area (high-DPI pixels), aspect
/// kept, bars round it. The frame may be picked from the display (ViewSettings), and the
/// window's place, size and fullscreen state are restored from and kept in a placement file
/// when the settings name one. Headless: SDL's dummy video driver and a software renderer on an
/// offscreen surface of the frame's size: the same drawing code, real pixels.
class Window {
public:
    /// Opens the surface; null (logged) on failure.
    static std::unique_ptr<Window> open(const ViewSettings& settings);
    ~Window();

    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    Renderer& getRenderer() { return *m_renderer; }
    /// The frame in pixels: the settings' size, or the one picked from the display.
    int getFrameWidth() const { return m_frameWidth; }
    int getFrameHeight() const { return m_frameHeight; }
    bool isHeadless() const { return m_window == nullptr; }

    /// Targets the frame; `scaleX`/`scaleY` are pixels per design point.
    void beginFrame(float scaleX, float scaleY, float originX, float originY);
    /// Windowed: shows the frame. Headless: nothing (the surface holds the pixels).
    void endFrame();
    /// The last drawn frame, RGBA8888 rows top to bottom.
    [[nodiscard]] bool readFrame(std::vector<unsigned char>& rgba, int& width, int& height) const;

    /// Reads waiting SDL events into `view`'s queue; see View::pollEvents().
    View::HostEvents pollEvents(View& view);
    void setFullscreen(bool fullscreen);
    bool isFullscreen() const { return m_fullscreen; }
    /// Window pixel (drawable) to frame pixel, through the letterbox; false outside it.
    bool windowToFrame(float windowX, float windowY, float& frameX, float& frameY) const;

private:
    Window() = default;
    bool openWindowed(const ViewSettings& settings);
    bool openHeadless(const ViewSettings& settings);
    void computeLetterbox();
    void applyHostAction(HostAction action, View::HostEvents& result);
    void handleMouse(const SDL_Event& event, View& view);
    void handleFinger(const SDL_Event& event, View& view);
    void cancelTouches(View& view);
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
    std::string m_placementFile;
    WindowPlacement m_windowedPlacement;
};

}  // namespace engine
