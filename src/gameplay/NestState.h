#pragma once

#include <cstdint>

/// What a nest is doing with the egg.
enum class NestState : int32_t {
    None = 0,     ///< just built
    Ready = 1,    ///< placed for a new game
    Empty = 2,    ///< the egg has left it
    Holding = 3,  ///< the egg sits in it
};
