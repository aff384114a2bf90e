#pragma once

#include <map>

typedef union SDL_Event SDL_Event;
typedef struct _SDL_GameController SDL_GameController;

namespace engine {

/// The game controllers plugged in, through SDL's game controller API, with hot-plugging:
/// a controller is opened when SDL reports it added (those present at start are reported
/// too) and closed when it is removed. Its buttons then arrive as SDL_CONTROLLERBUTTON
/// events, which the window maps with key_mapping (KeyMapping.h). Main thread only.
class GameControllers {
public:
    /// Starts SDL's game controller subsystem; without it (logged) none is ever opened.
    GameControllers();
    /// Closes every controller and stops the subsystem.
    ~GameControllers();

    GameControllers(const GameControllers&) = delete;
    GameControllers& operator=(const GameControllers&) = delete;

    /// Opens or closes a controller on SDL_CONTROLLERDEVICEADDED or ...REMOVED; true when
    /// `event` was one of those.
    bool handleDeviceEvent(const SDL_Event& event);

    /// Controllers open now.
    int getOpenCount() const { return static_cast<int>(m_open.size()); }

private:
    bool m_started = false;
    /// By joystick instance id, the id the removal and button events carry.
    std::map<int, SDL_GameController*> m_open;
};

}  // namespace engine
