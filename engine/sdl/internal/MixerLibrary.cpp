/*
 * Loads SDL2_mixer at run time and fills a table of function pointers from it. get makes the one
 * attempt for the process and remembers its outcome, loaded looks at that outcome without causing
 * an attempt, and open does the loading itself for a named library. The remembered state has no
 * lock, so get and loaded must not race.
 */
#include "engine/sdl/internal/MixerLibrary.h"

#include "engine/sdl/SharedObject.h"

namespace engine {
namespace {

// `tried` tells a library not yet asked for from one that failed to open, as `library` is null in
// both cases.
struct Opened {
    bool tried = false;
    std::unique_ptr<MixerLibrary> library;
    std::string error;
};

// The one state that get and loaded share, built on first use.
Opened& opened() {
    static Opened s_opened;
    return s_opened;
}

// The mixer's function called `function` into `slot`.
template <typename Function>
bool bind(void* object, const char* function, Function& slot, std::string& error) {
    return shared_object::bind(object, "SDL2_mixer", function, slot, error);
}

}  // namespace

std::unique_ptr<MixerLibrary> MixerLibrary::open(const char* name, std::string& error) {
    void* object = shared_object::open(name, error);
    if (object == nullptr) {
        return nullptr;
    }
    auto mix = std::make_unique<MixerLibrary>();
    // Binding stops at the first function that fails, so a table is handed out only with every
    // pointer bound.
    const bool bound = bind(object, "Mix_Init", mix->init, error) &&
                       bind(object, "Mix_Quit", mix->quit, error) &&
                       bind(object, "Mix_OpenAudioDevice", mix->openAudioDevice, error) &&
                       bind(object, "Mix_CloseAudio", mix->closeAudio, error) &&
                       bind(object, "Mix_QuerySpec", mix->querySpec, error) &&
                       bind(object, "Mix_AllocateChannels", mix->allocateChannels, error) &&
                       bind(object, "Mix_LoadWAV_RW", mix->loadWavRw, error) &&
                       bind(object, "Mix_QuickLoad_RAW", mix->quickLoadRaw, error) &&
                       bind(object, "Mix_FreeChunk", mix->freeChunk, error) &&
                       bind(object, "Mix_VolumeChunk", mix->volumeChunk, error) &&
                       bind(object, "Mix_PlayChannel", mix->playChannel, error) &&
                       bind(object, "Mix_Volume", mix->volume, error) &&
                       bind(object, "Mix_SetPanning", mix->setPanning, error) &&
                       bind(object, "Mix_Playing", mix->playing, error) &&
                       bind(object, "Mix_HaltChannel", mix->haltChannel, error) &&
                       bind(object, "Mix_LoadMUS", mix->loadMusic, error) &&
                       bind(object, "Mix_FreeMusic", mix->freeMusic, error) &&
                       bind(object, "Mix_PlayMusic", mix->playMusic, error) &&
                       bind(object, "Mix_HaltMusic", mix->haltMusic, error) &&
                       bind(object, "Mix_PauseMusic", mix->pauseMusic, error) &&
                       bind(object, "Mix_ResumeMusic", mix->resumeMusic, error) &&
                       bind(object, "Mix_PlayingMusic", mix->playingMusic, error) &&
                       bind(object, "Mix_PausedMusic", mix->pausedMusic, error) &&
                       bind(object, "Mix_VolumeMusic", mix->volumeMusic, error);
    if (!bound) {
        // No pointer into the library outlives this close, because the partly filled table is
        // destroyed on return.
        shared_object::close(object);
        return nullptr;
    }
    return mix;
}

const MixerLibrary* MixerLibrary::get(std::string& error) {
    Opened& state = opened();
    if (!state.tried) {
        // Marked before the attempt, so a failure is not tried again: later calls return null with
        // the stored reason.
        state.tried = true;
        state.library = open("libSDL2_mixer-2.0.so.0", state.error);
    }
    error = state.error;
    return state.library.get();
}

// Never opens the library, so code that only stops or frees sounds can ask without loading it;
// null also after a failed get.
const MixerLibrary* MixerLibrary::loaded() {
    return opened().library.get();
}

}  // namespace engine
