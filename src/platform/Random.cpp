#include "platform/Random.h"

#include <unistd.h>

#include <cstdlib>
#include <random>

namespace platform {
namespace {

struct RandomSource {
    bool seeded = false;
    std::mt19937 generator;
};

RandomSource& source() {
    static RandomSource instance;
    return instance;
}

}  // namespace

uint32_t random32() {
    RandomSource& s = source();
    if (s.seeded) {
        return static_cast<uint32_t>(s.generator());
    }
#ifdef __EMSCRIPTEN__
    // A page's C library has no arc4random; its getentropy is the browser's
    // crypto.getRandomValues, which does not fail for four bytes.
    uint32_t value = 0;
    if (getentropy(&value, sizeof value) != 0) {
        return static_cast<uint32_t>(s.generator());
    }
    return value;
#else
    return arc4random();
#endif
}

void seedRandom(uint64_t seed) {
    RandomSource& s = source();
    // mt19937 is specified bit for bit by the standard, so a seed replays on every machine.
    std::seed_seq sequence{static_cast<uint32_t>(seed), static_cast<uint32_t>(seed >> 32)};
    s.generator.seed(sequence);
    s.seeded = true;
}

void useSystemRandom() {
    source().seeded = false;
}

bool isRandomSeeded() {
    return source().seeded;
}

}  // namespace platform
