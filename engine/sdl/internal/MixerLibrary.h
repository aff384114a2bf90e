#pragma once

#include <SDL_mixer.h>

#include <memory>
#include <string>

namespace engine {

/// The SDL2_mixer functions the mixer device calls, from the library opened at run time.
///
/// SDL2_mixer brings a decoder for every format it knows (FluidSynth with GLib, FLAC, Opus,
/// Vorbis, mpg123, modplug and more): eighteen libraries, about 5 ms of a launch to load and
/// bind before the first frame could show. The audio device waits for the first frame
/// anyway, so the library is opened with it; a run that never opens a device never loads
/// it. On the thread that opens the device, as the device is (MixerDevice).
struct MixerLibrary {
    decltype(&Mix_Init) init = nullptr;
    decltype(&Mix_Quit) quit = nullptr;
    decltype(&Mix_OpenAudioDevice) openAudioDevice = nullptr;
    decltype(&Mix_CloseAudio) closeAudio = nullptr;
    decltype(&Mix_QuerySpec) querySpec = nullptr;
    decltype(&Mix_AllocateChannels) allocateChannels = nullptr;
    decltype(&Mix_LoadWAV_RW) loadWavRw = nullptr;
    decltype(&Mix_QuickLoad_RAW) quickLoadRaw = nullptr;
    decltype(&Mix_FreeChunk) freeChunk = nullptr;
    decltype(&Mix_VolumeChunk) volumeChunk = nullptr;
    decltype(&Mix_PlayChannel) playChannel = nullptr;
    decltype(&Mix_Volume) volume = nullptr;
    decltype(&Mix_SetPanning) setPanning = nullptr;
    decltype(&Mix_Playing) playing = nullptr;
    decltype(&Mix_HaltChannel) haltChannel = nullptr;
    decltype(&Mix_LoadMUS) loadMusic = nullptr;
    decltype(&Mix_FreeMusic) freeMusic = nullptr;
    decltype(&Mix_PlayMusic) playMusic = nullptr;
    decltype(&Mix_HaltMusic) haltMusic = nullptr;
    decltype(&Mix_PauseMusic) pauseMusic = nullptr;
    decltype(&Mix_ResumeMusic) resumeMusic = nullptr;
    decltype(&Mix_PlayingMusic) playingMusic = nullptr;
    decltype(&Mix_PausedMusic) pausedMusic = nullptr;
    decltype(&Mix_VolumeMusic) volumeMusic = nullptr;

    /// The system's SDL2_mixer ("libSDL2_mixer-2.0.so.0"), opened on the first call and kept
    /// for the life of the process; null when it cannot be opened or lacks one of the
    /// functions above, with the reason in `error` (on every later call too).
    static const MixerLibrary* get(std::string& error);
    /// The library called `name` opened the same way, and never closed (the mixer's audio
    /// callback and decoders live in it); null, with the reason in `error`, when it cannot
    /// be opened or lacks a function.
    static std::unique_ptr<MixerLibrary> open(const char* name, std::string& error);
    /// The library an earlier get() opened; null before that, when nothing can be loaded
    /// or playing yet.
    static const MixerLibrary* loaded();
};

}  // namespace engine
