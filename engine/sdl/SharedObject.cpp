/*
 * Opens shared libraries through SDL and looks up functions in them: the pointer open() returns
 * goes to find(), then to close(). Failure gives null and a message; success leaves `error` as it
 * was.
 */
#include "engine/sdl/SharedObject.h"

#include <SDL.h>

namespace engine::shared_object {

void* open(const char* name, std::string& error) {
    void* object = SDL_LoadObject(name);
    if (object == nullptr) {
        error = std::string("cannot open ") + name + ": " + SDL_GetError();
    }
    return object;
}

void close(void* object) {
    SDL_UnloadObject(object);
}

void* find(void* object, const char* library, const char* function, std::string& error) {
    void* address = SDL_LoadFunction(object, function);
    if (address == nullptr) {
        error = std::string(library) + " has no " + function;
    }
    return address;
}

}  // namespace engine::shared_object
