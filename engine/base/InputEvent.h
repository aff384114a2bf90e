#pragma once

#include "engine/base/KeyCode.h"

namespace engine {

/// One raw input event as a host delivers it: touches in window pixels (origin top-left,
/// the emulated frame's pixels), keys by code. Queued on the View and handled in order at
/// the start of the next frame.
struct InputEvent {
    enum class Kind { TouchBegan, TouchMoved, TouchEnded, TouchCancelled, KeyPressed, KeyReleased };

    Kind kind = Kind::TouchBegan;
    int touchId = 0;
    float x = 0.0f;
    float y = 0.0f;
    KeyCode key = KeyCode::None;
    /// The modifier keys held with a key (bitOf(KeyModifier) bits); 0 for a touch.
    unsigned modifiers = 0;
};

}  // namespace engine
