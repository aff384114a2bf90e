#pragma once

#include <cstdint>

/// Where the egg is in its jump.
enum class EggState : int32_t {
    None = 0,     ///< just built
    Ready = 1,    ///< waiting in the first nest of a game
    Landed = 2,   ///< resting in a nest after a landing
    Dead = 4,     ///< fell to the bottom
    Jumping = 5,  ///< squashing and rising
    Falling = 6,  ///< past the apex; the landing line is tested
    Missed = 7,   ///< crossed the landing line outside the target; still falling
};
