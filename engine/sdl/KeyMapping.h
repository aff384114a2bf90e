#pragma once

#include "engine/base/KeyCode.h"

#include <cstdint>

namespace engine {

/// What a press means to the desktop host itself rather than to the game.
enum class HostAction {
    None,
    /// Ctrl+Q: the window closes.
    Quit,
    /// F11: fullscreen on and off.
    ToggleFullscreen,
    /// P, or a game controller's start button: pause and resume.
    TogglePause,
};

/// The desktop's keys and game controller buttons, for the SDL window. Keys that are
/// host actions never reach the game; every other mapped key is queued as a KeyCode.
namespace key_mapping {

/// The KeyCode of SDL key `sdlKey` (an SDL_Keycode): Escape, Backspace and AC Back are
/// Back; letters, digits, F1 to F12, arrows, Enter, Space, Tab, Menu and Pause map to their
/// own codes; anything else is None.
KeyCode keyCodeOfKey(int32_t sdlKey);

/// The host action of pressing SDL key `sdlKey` with modifier state `modifiers` (SDL_Keymod).
HostAction hostActionOfKey(int32_t sdlKey, uint16_t modifiers);

/// The KeyCode of game controller button `button` (an SDL_GameControllerButton): the south
/// button is ButtonA, back is Back, the d-pad's up is UpArrow; others are None.
KeyCode keyCodeOfButton(uint8_t button);

/// The host action of pressing game controller button `button`: start toggles the pause.
HostAction hostActionOfButton(uint8_t button);

}  // namespace key_mapping
}  // namespace engine
