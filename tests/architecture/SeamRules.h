#pragma once

#include "IncludeGraph.h"

#include <string>
#include <vector>

namespace architecture {

/// The backend's folder, and the folder of its private parts inside it.
inline constexpr const char* kBackend = "engine/sdl/";
inline constexpr const char* kBackendInternals = "engine/sdl/internal/";

/// True for an include of one of SDL's headers (SDL.h, SDL_ttf.h, SDL_mixer.h, ...).
bool isSdlInclude(const Include& include);

/// The includes of SDL's headers by files outside the backend, leaving out the tests
/// (which drive and probe the backend from outside) and the files of `allowed`.
std::vector<Include> sdlIncludesOutsideTheBackend(const std::vector<Include>& includes,
                                                  const std::vector<std::string>& allowed);

/// The includes of the backend's private parts (engine/sdl/internal/) from outside the
/// backend, leaving out the backend's own tests (tests/engine/sdl/).
std::vector<Include> backendInternalsReachedFromOutside(const std::vector<Include>& includes);

/// The names of SDL's (SDL_..., TTF_..., Mix_..., IMG_...) that the code of `text` (C++,
/// comments and string literals left out) spells, in order, each once.
std::vector<std::string> sdlNamesIn(const std::string& text);

}  // namespace architecture
