#pragma once

#include "engine/base/KeyCode.h"

#include <SDL.h>

namespace engine {

/// SDL's keys, modifiers and game controller buttons as the engine's key codes, for the
/// window. What a key means (a host key such as fullscreen, or the game's) is decided above
/// the backend.
namespace key_mapping {

/// The KeyCode of SDL key `sdlKey`: Escape, Backspace and AC Back are Back; letters, digits,
/// F1 to F12, arrows, Enter, Space, Tab, Menu and Pause map to their own codes; anything
/// else is None.
KeyCode keyCodeOfKey(SDL_Keycode sdlKey);

/// The KeyModifier bits of SDL modifier state `modifiers` (either side's key).
unsigned modifiersOf(Uint16 modifiers);

/// The KeyCode of game controller button `button` (an SDL_GameControllerButton): the south
/// button is ButtonA, back is Back, start is ButtonStart, the d-pad's up is UpArrow; others
/// are None.
KeyCode keyCodeOfButton(Uint8 button);

}  // namespace key_mapping
}  // namespace engine
