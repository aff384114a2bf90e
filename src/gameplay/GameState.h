#pragma once

#include <cstdint>

/// The phase of a game.
enum class GameState : int32_t {
    Init = 0,     ///< the layer is being built
    Playing = 1,  ///< taps make the egg jump
    Over = 2,     ///< the egg has died; the game-over screen is up
};
