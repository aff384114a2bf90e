#pragma once

#include "engine/base/KeyCode.h"

/// What the keyboard and a game controller mean to the game, the same on every screen that
/// listens to them: where a phone player taps, a desktop player may press a key instead.
namespace game_keys {

/// Space, Up and a game controller's south button (ButtonA): a jump, during a game.
bool jumps(engine::KeyCode key);

/// Enter, Space and the south button: the screen's one main button, as a tap on it (play on
/// the home screen, replay on the game-over screen).
bool pressesTheMainButton(engine::KeyCode key);

}  // namespace game_keys
