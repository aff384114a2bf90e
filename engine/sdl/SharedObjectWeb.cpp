// A page has no shared libraries: SDL2_mixer and SDL2_image are linked into the program,
// and "opening" one hands out the table of its functions the engine binds, by name. So the
// mixer and image loaders are the desktop's, unchanged.
#include "engine/sdl/SharedObject.h"

#include <SDL_image.h>
#include <SDL_mixer.h>

#include <cstring>

namespace engine::shared_object {
namespace {

// One row of a table that open() hands out as a library; a null name marks the end.
struct Function {
    const char* name;
    void* address;
};

template <typename F>
constexpr Function entry(const char* name, F* function) {
    // The cast drops the function's signature. bind() casts the address back to its slot's type,
    // so that type must match the real function.
    return {name, reinterpret_cast<void*>(function)};
}

// find() is given no count, so the null row must stay last. A function without a row here is
// reported as missing, even when it is linked in.
const Function kMixer[] = {
    entry("Mix_Init", &Mix_Init),
    entry("Mix_Quit", &Mix_Quit),
    entry("Mix_OpenAudioDevice", &Mix_OpenAudioDevice),
    entry("Mix_CloseAudio", &Mix_CloseAudio),
    entry("Mix_QuerySpec", &Mix_QuerySpec),
    entry("Mix_AllocateChannels", &Mix_AllocateChannels),
    entry("Mix_LoadWAV_RW", &Mix_LoadWAV_RW),
    entry("Mix_QuickLoad_RAW", &Mix_QuickLoad_RAW),
    entry("Mix_FreeChunk", &Mix_FreeChunk),
    entry("Mix_VolumeChunk", &Mix_VolumeChunk),
    entry("Mix_PlayChannel", &Mix_PlayChannel),
    entry("Mix_Volume", &Mix_Volume),
    entry("Mix_SetPanning", &Mix_SetPanning),
    entry("Mix_Playing", &Mix_Playing),
    entry("Mix_HaltChannel", &Mix_HaltChannel),
    entry("Mix_LoadMUS", &Mix_LoadMUS),
    entry("Mix_FreeMusic", &Mix_FreeMusic),
    entry("Mix_PlayMusic", &Mix_PlayMusic),
    entry("Mix_HaltMusic", &Mix_HaltMusic),
    entry("Mix_PauseMusic", &Mix_PauseMusic),
    entry("Mix_ResumeMusic", &Mix_ResumeMusic),
    entry("Mix_PlayingMusic", &Mix_PlayingMusic),
    entry("Mix_PausedMusic", &Mix_PausedMusic),
    entry("Mix_VolumeMusic", &Mix_VolumeMusic),
    {nullptr, nullptr},
};

const Function kImage[] = {
    entry("IMG_LoadJPG_RW", &IMG_LoadJPG_RW),
    entry("IMG_SavePNG_RW", &IMG_SavePNG_RW),
    entry("IMG_SaveJPG_RW", &IMG_SaveJPG_RW),
    {nullptr, nullptr},
};

bool startsWith(const char* name, const char* prefix) {
    // Only the prefix's length is compared, so "libSDL2_mixer-2.0.so.0" matches "libSDL2_mixer"; a
    // shorter name fails at its terminator.
    return std::strncmp(name, prefix, std::strlen(prefix)) == 0;
}

}  // namespace

void* open(const char* name, std::string& error) {
    if (startsWith(name, "libSDL2_mixer")) {
        // The table itself serves as the handle. Const is cast away only to fit the return type;
        // find() restores it and nothing writes through it.
        return const_cast<Function*>(kMixer);
    }
    if (startsWith(name, "libSDL2_image")) {
        return const_cast<Function*>(kImage);
    }
    error = std::string("cannot open ") + name + ": a page links its libraries in";
    return nullptr;
}

// The tables last as long as the program, so nothing is freed and addresses already found stay
// good.
void close(void* /*object*/) {}

void* find(void* object, const char* library, const char* function, std::string& error) {
    // `object` must be a table from open(), not null: its first row is read straight away.
    for (const Function* f = static_cast<const Function*>(object); f->name != nullptr; ++f) {
        if (std::strcmp(f->name, function) == 0) {
            return f->address;
        }
    }
    error = std::string(library) + " has no " + function;
    return nullptr;
}

}  // namespace engine::shared_object
