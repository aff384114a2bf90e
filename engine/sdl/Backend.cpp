/*
 * Hands on SDL's last error text without exposing SDL's headers.
 */
#include "engine/sdl/Backend.h"

#include <SDL.h>

namespace engine {

const char* backendError() {
    return SDL_GetError();
}

}  // namespace engine
