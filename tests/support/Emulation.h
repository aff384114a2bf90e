#pragma once

#include <cstdlib>

namespace testsupport {

/// The emulator a cross build runs its tests under (BRIMBLE_TEST_EMULATOR: its words,
/// separated by spaces), or null when the tests run on the processor they were built for.
inline const char* testEmulator() {
    const char* emulator = std::getenv("BRIMBLE_TEST_EMULATOR");
    return emulator != nullptr && *emulator != '\0' ? emulator : nullptr;
}

}  // namespace testsupport
