#pragma once

#include <atomic>
#include <cstdint>
#include <string>

union SDL_Event;

/// Puts the egg on the game's window. The engine opens the window inside the application's
/// launch, out of the host's reach, so the host hears of it through SDL's window-shown event
/// and sets the icon before the first frame is drawn.
class WindowIcon {
public:
    /// Starts listening for the window; `pngPath` is the icon picture.
    explicit WindowIcon(std::string pngPath);
    ~WindowIcon();

    WindowIcon(const WindowIcon&) = delete;
    WindowIcon& operator=(const WindowIcon&) = delete;

    /// Once a window has been shown, loads the picture and sets it as the window's icon.
    /// Call it before every frame: after the first try it does nothing. True when the icon
    /// was set by this call; a picture that cannot be loaded gives one log line.
    bool apply();

    /// True once apply() has set the icon.
    bool isApplied() const { return m_applied; }

private:
    static int onEvent(void* self, SDL_Event* event);

    std::string m_path;
    std::atomic<uint32_t> m_windowId{0};
    bool m_tried = false;
    bool m_applied = false;
    bool m_watching = false;
};
