#pragma once

#include <cstdint>

namespace platform {

/// The game's one source of 32-bit random numbers: the system's arc4random() unless a
/// seeded generator was installed (the desktop host's --seed, tests), so a run repeats.
uint32_t random32();

/// Installs a deterministic generator seeded with `seed`; every later random32() follows it.
void seedRandom(uint64_t seed);

/// Goes back to the system's arc4random().
void useSystemRandom();

/// True while a seeded generator is installed.
bool isRandomSeeded();

}  // namespace platform
