/*
 * Translates SDL's key, modifier and controller button values into the engine's own, without
 * keeping any state. Single keys go through a switch, while letters, digits and function keys are
 * mapped by their offset within a run.
 */
#include "engine/sdl/internal/KeyMapping.h"

namespace engine {
namespace key_mapping {

KeyCode keyCodeOfKey(SDL_Keycode sdlKey) {
    switch (sdlKey) {
    case SDLK_ESCAPE:
    case SDLK_BACKSPACE:
    case SDLK_AC_BACK:
        return KeyCode::Back;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyCode::Enter;
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_LEFT:
        return KeyCode::LeftArrow;
    case SDLK_RIGHT:
        return KeyCode::RightArrow;
    case SDLK_UP:
        return KeyCode::UpArrow;
    case SDLK_DOWN:
        return KeyCode::DownArrow;
    case SDLK_MENU:
        return KeyCode::Menu;
    case SDLK_PAUSE:
        return KeyCode::Pause;
    default:
        break;
    }
    // Relies on KeyCode listing A to Z in unbroken order, as SDL does: SDLK_c is 2 past SDLK_a and
    // becomes A + 2. The digits and F1 to F12 below need the same of their runs.
    if (sdlKey >= SDLK_a && sdlKey <= SDLK_z) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sdlKey - SDLK_a));
    }
    if (sdlKey >= SDLK_0 && sdlKey <= SDLK_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Num0) + (sdlKey - SDLK_0));
    }
    if (sdlKey >= SDLK_F1 && sdlKey <= SDLK_F12) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sdlKey - SDLK_F1));
    }
    return KeyCode::None;
}

// Each KMOD mask covers the left and right key, so left Shift with right Ctrl gives the Shift and
// Ctrl bits. Caps Lock and Num Lock have no bit here and are dropped.
unsigned modifiersOf(Uint16 modifiers) {
    unsigned bits = 0;
    if ((modifiers & KMOD_SHIFT) != 0) {
        bits |= bitOf(KeyModifier::Shift);
    }
    if ((modifiers & KMOD_CTRL) != 0) {
        bits |= bitOf(KeyModifier::Ctrl);
    }
    if ((modifiers & KMOD_ALT) != 0) {
        bits |= bitOf(KeyModifier::Alt);
    }
    if ((modifiers & KMOD_GUI) != 0) {
        bits |= bitOf(KeyModifier::Gui);
    }
    return bits;
}

KeyCode keyCodeOfButton(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return KeyCode::ButtonA;
    case SDL_CONTROLLER_BUTTON_BACK:
        return KeyCode::Back;
    case SDL_CONTROLLER_BUTTON_START:
        return KeyCode::ButtonStart;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return KeyCode::UpArrow;
    default:
        return KeyCode::None;
    }
}

}  // namespace key_mapping
}  // namespace engine
