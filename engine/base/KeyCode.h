#pragma once

namespace engine {

/// Keys a key listener is told of. Back is the phone's back key; on the desktop Escape,
/// Backspace and a game controller's back button send it. Its value, 6, is fixed. ButtonA
/// is a game controller's south button (A on most pads, the cross on some), ButtonStart its
/// start button.
enum class KeyCode : int {
    None = 0,
    Pause = 1,
    ScrollLock = 2,
    Print = 3,
    SysReq = 4,
    Break = 5,
    Back = 6,
    Tab = 8,
    Enter = 9,
    Shift = 10,
    Ctrl = 11,
    Alt = 12,
    Menu = 13,
    Space = 14,
    LeftArrow = 20,
    RightArrow = 21,
    UpArrow = 22,
    DownArrow = 23,
    Delete = 24,
    Home = 25,
    End = 26,
    PageUp = 27,
    PageDown = 28,
    F1 = 30,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Num0 = 50,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    A = 70,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    ButtonA = 100,
    ButtonStart = 101,
};

/// The modifier keys held with a key, as bits of InputEvent::modifiers (either side's key).
enum class KeyModifier : unsigned {
    Shift = 1u << 0,
    Ctrl = 1u << 1,
    Alt = 1u << 2,
    /// The Windows, Command or Super key.
    Gui = 1u << 3,
};

/// The bit of `modifier` in a set of modifiers.
constexpr unsigned bitOf(KeyModifier modifier) {
    return static_cast<unsigned>(modifier);
}

}  // namespace engine
