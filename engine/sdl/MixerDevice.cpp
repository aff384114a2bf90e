/*
 * Drives SDL2_mixer for one music stream and a set of effect channels. open() must succeed before
 * effects are loaded, since loading converts them to the device's format. play() hands back the
 * channel number that the gain, panning and halt calls take. Clips and tracks own their SDL_mixer
 * data and free it in their destructors, so they have to go before close().
 */
#include "engine/sdl/MixerDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

namespace engine {
namespace {

int mixerVolume(float volume) {
    // Rounds to SDL_mixer's 0 to 128 scale, so 0.3 gives 38 (from 38.4). Nothing is clamped here,
    // and SDL_mixer takes a negative volume as a request to read, not set.
    return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}

}  // namespace

// The body runs before m_samples is destroyed, so a chunk that points into that vector is gone
// before its memory is.
SoundClip::~SoundClip() {
    Mix_FreeChunk(m_chunk);  // halts any channel playing it first
}

MusicTrack::~MusicTrack() {
    Mix_FreeMusic(m_music);
}

MixerDevice::~MixerDevice() {
    close();
}

MixerDevice::OpenResult MixerDevice::open(const Settings& settings, std::string& error) {
    if (m_open) {
        return OpenResult::Opened;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return OpenResult::NoAudio;
    }
    Mix_Init(MIX_INIT_MP3);
    // The sample format is fixed (SDL converts for the device) so effects can be resampled
    // for pitch without caring what the hardware wants.
    if (Mix_OpenAudioDevice(settings.frequency, AUDIO_S16SYS, 2, settings.bufferFrames, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) !=
        0) {
        error = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return OpenResult::NoDevice;
    }
    int frequency = 0;
    Uint16 format = 0;
    // The device may grant another channel count than the 2 asked for, so the real one is read
    // back.
    Mix_QuerySpec(&frequency, &format, &m_outputChannels);
    m_signed16 = format == AUDIO_S16SYS;
    Mix_AllocateChannels(settings.channels);
    const char* driver = SDL_GetCurrentAudioDriver();
    m_silentDriver = driver != nullptr && std::string(driver) == "dummy";
    m_open = true;
    return OpenResult::Opened;
}

void MixerDevice::close() {
    if (!m_open) {
        return;
    }
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_open = false;
    m_silentDriver = false;
    m_signed16 = false;
    m_outputChannels = 0;
}

std::unique_ptr<SoundClip> MixerDevice::loadClip(const std::string& path) {
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (chunk == nullptr) {
        return nullptr;
    }
    std::unique_ptr<SoundClip> clip(new SoundClip());
    clip->m_chunk = chunk;
    return clip;
}

std::unique_ptr<SoundClip> MixerDevice::makeClip(std::vector<int16_t> samples,
                                                 const SoundClip& model) {
    std::unique_ptr<SoundClip> clip(new SoundClip());
    // The chunk points at the vector's storage without copying, so the samples move into the clip
    // before the pointer is taken.
    clip->m_samples = std::move(samples);
    clip->m_chunk =
        Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(clip->m_samples.data()),
                          static_cast<Uint32>(clip->m_samples.size() * sizeof(int16_t)));
    if (clip->m_chunk == nullptr) {
        return nullptr;
    }
    // The inner call, with -1, only reads the model's volume.
    Mix_VolumeChunk(clip->m_chunk, Mix_VolumeChunk(model.m_chunk, -1));
    return clip;
}

const int16_t* MixerDevice::getSamples(const SoundClip& clip, size_t& count) const {
    // alen counts bytes: 8 of them are 4 samples, or 2 stereo frames.
    count = clip.m_chunk->alen / sizeof(int16_t);
    return reinterpret_cast<const int16_t*>(clip.m_chunk->abuf);
}

int MixerDevice::play(SoundClip& clip, bool loop) {
    return Mix_PlayChannel(-1, clip.m_chunk, loop ? -1 : 0);
}

void MixerDevice::setChannelGain(int channel, float gain) {
    Mix_Volume(channel, mixerVolume(gain));
}

void MixerDevice::setChannelPanning(int channel, uint8_t left, uint8_t right) {
    Mix_SetPanning(channel, left, right);
}

bool MixerDevice::isChannelPlaying(int channel) const {
    return Mix_Playing(channel) != 0;
}

void MixerDevice::haltChannel(int channel) {
    Mix_HaltChannel(channel);
}

void MixerDevice::haltAllChannels() {
    Mix_HaltChannel(-1);
}

std::unique_ptr<MusicTrack> MixerDevice::loadMusic(const std::string& path) {
    Mix_Music* music = Mix_LoadMUS(path.c_str());
    if (music == nullptr) {
        return nullptr;
    }
    std::unique_ptr<MusicTrack> track(new MusicTrack());
    track->m_music = music;
    return track;
}

bool MixerDevice::playMusic(MusicTrack& track, bool loop) {
    // Mix_PlayMusic counts whole plays, so 1 means once, where the repeats given to
    // Mix_PlayChannel start at 0; -1 loops for ever in both.
    return Mix_PlayMusic(track.m_music, loop ? -1 : 1) == 0;
}

void MixerDevice::haltMusic() {
    Mix_HaltMusic();
}

void MixerDevice::pauseMusic() {
    Mix_PauseMusic();
}

void MixerDevice::resumeMusic() {
    Mix_ResumeMusic();
}

bool MixerDevice::isMusicPlaying() const {
    // SDL_mixer still reports paused music as playing, hence the second test.
    return Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

void MixerDevice::setMusicVolume(float volume) {
    Mix_VolumeMusic(mixerVolume(volume));
}

}  // namespace engine
