#include "engine/sdl/internal/ComposeTableSkip.h"

#include <cstdlib>

namespace engine {

ComposeTableSkip::ComposeTableSkip() {
    // Set at all, even empty, it is the player's choice and is left alone.
    if (std::getenv(kVariable) == nullptr) {
        m_skipping = setenv(kVariable, kEmptyTable, 0) == 0;
    }
}

ComposeTableSkip::~ComposeTableSkip() {
    if (m_skipping) {
        unsetenv(kVariable);
    }
}

}  // namespace engine
