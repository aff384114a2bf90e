#pragma once

#include <SDL.h>

namespace testsupport {

/// A key event on SDL's queue, as the keyboard gives it to the window `windowId`; `repeat`
/// non-zero for a key held down.
inline void pushKeyEvent(Uint32 windowId, Uint32 type, SDL_Keycode key, Uint16 modifiers,
                         Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = type;
    event.key.windowID = windowId;
    event.key.repeat = repeat;
    event.key.keysym.sym = key;
    event.key.keysym.mod = modifiers;
    SDL_PushEvent(&event);
}

/// A button of the first game controller, pressed or released.
inline void pushButtonEvent(Uint32 type, SDL_GameControllerButton button) {
    SDL_Event event{};
    event.type = type;
    event.cbutton.which = 0;
    event.cbutton.button = static_cast<Uint8>(button);
    event.cbutton.state = type == SDL_CONTROLLERBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&event);
}

}  // namespace testsupport
