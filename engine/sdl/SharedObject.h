#pragma once

#include <string>

namespace engine::shared_object {

/// The shared library called `name` (SDL_LoadObject), or null with the reason in `error`.
/// For the libraries the engine opens at run time, when first needed, so that a launch
/// neither loads nor binds them and everything they bring before its first frame.
void* open(const char* name, std::string& error);
/// Lets go of a library open() gave.
void close(void* object);
/// The address of the function called `function` in `object`; null, with "`library` has no
/// `function`" in `error`, when it has none.
void* find(void* object, const char* library, const char* function, std::string& error);

/// find() into a typed slot; false when the function is missing.
template <typename Function>
bool bind(void* object, const char* library, const char* function, Function& slot,
          std::string& error) {
    slot = reinterpret_cast<Function>(find(object, library, function, error));
    return slot != nullptr;
}

}  // namespace engine::shared_object
