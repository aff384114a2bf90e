#pragma once

#include "host/GameHost.h"

/// The game as the screen shows it, read for the host: its state for a summary, and
/// whether a game is being played.
namespace shown_game {

/// The scene, the game's phase and score, the best and the egg, as they stand.
GameHost::State describe();

/// True while a game is being played: the game's scene runs (no cross-fade), its game
/// is in play (neither over nor yet to start) and no Play Games screen lies over it.
/// A paused game is still being played.
bool isInPlay();

}  // namespace shown_game
