#pragma once

#include <cstdio>
#include <cstdlib>

// A property that must hold for every input: a failure stops the run and libFuzzer keeps the
// input as a crash artifact.
#define FUZZ_CHECK(condition)                                                                     \
    do {                                                                                          \
        if (!(condition)) {                                                                       \
            std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                         \
        }                                                                                         \
    } while (false)
