#include "engine/audio/AudioEngine.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {
namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 32;
constexpr int kBufferFrames = 1024;
// A handle is a serial number with the mixer channel in its low byte, so a stopEffect for
// an effect that has ended never stops a newer one that reuses the channel.
constexpr unsigned kChannelBits = 8;
constexpr float kMinPitch = 0.25f;
constexpr float kMaxPitch = 4.0f;

AudioEngine* s_instance = nullptr;

float clampUnit(float value, float low) {
    if (std::isnan(value)) {
        return 1.0f;
    }
    return std::clamp(value, low, 1.0f);
}

}  // namespace

struct AudioEngine::Impl {
    struct PitchedChunk {
        std::vector<Uint8> samples;
        Mix_Chunk* chunk = nullptr;
    };

    bool isOpen = false;
    bool isSilentDriver = false;
    std::map<std::string, Mix_Chunk*> effects;
    std::map<std::pair<std::string, int>, PitchedChunk> pitchedEffects;
    std::map<std::string, Mix_Music*> music;
    std::set<std::string> reported;
    Mix_Music* currentMusic = nullptr;
    float musicVolume = 1.0f;
    unsigned serial = 0;
    std::vector<unsigned> channelHandles = std::vector<unsigned>(kChannels, 0);
    Uint16 format = 0;
    int outputChannels = 0;

    // One line per bad file for the whole run: the game asks for the same sound on every
    // tap, and a log line per tap would bury everything else.
    void reportOnce(const std::string& path, const char* problem, const char* detail) {
        if (reported.insert(path).second) {
            log("AudioEngine: cannot %s \"%s\"%s%s", problem, path.c_str(), detail[0] ? ": " : "",
                detail);
        }
    }

    std::string resolve(const char* path) {
        if (path == nullptr || path[0] == '\0') {
            reportOnce("", "play a sound without a name:", "");
            return {};
        }
        std::string full = FileUtils::getInstance()->fullPathForFilename(path);
        if (full.empty()) {
            reportOnce(path, "find", "");
        }
        return full;
    }

    Mix_Chunk* loadEffect(const char* path, std::string& full) {
        full = resolve(path);
        if (full.empty() || !isOpen) {
            return nullptr;
        }
        auto found = effects.find(full);
        if (found != effects.end()) {
            return found->second;
        }
        if (reported.count(full) != 0) {
            return nullptr;
        }
        Mix_Chunk* chunk = Mix_LoadWAV(full.c_str());
        if (chunk == nullptr) {
            reportOnce(full, "load the effect", Mix_GetError());
            return nullptr;
        }
        effects[full] = chunk;
        return chunk;
    }

    Mix_Music* loadMusic(const char* path) {
        std::string full = resolve(path);
        if (full.empty() || !isOpen) {
            return nullptr;
        }
        auto found = music.find(full);
        if (found != music.end()) {
            return found->second;
        }
        if (reported.count(full) != 0) {
            return nullptr;
        }
        Mix_Music* loaded = Mix_LoadMUS(full.c_str());
        if (loaded == nullptr) {
            reportOnce(full, "load the music", Mix_GetError());
            return nullptr;
        }
        music[full] = loaded;
        return loaded;
    }

    // SDL_mixer has no pitch control, so a pitched effect is a resampled copy of the
    // effect, made once per pitch (in thousandths) and kept with the effect.
    Mix_Chunk* pitched(const std::string& full, Mix_Chunk* base, float pitch) {
        int key = static_cast<int>(std::lround(pitch * 1000.0f));
        if (key == 1000 || format != AUDIO_S16SYS || outputChannels <= 0) {
            return base;
        }
        auto found = pitchedEffects.find({full, key});
        if (found != pitchedEffects.end()) {
            return found->second.chunk;
        }
        const auto* source = reinterpret_cast<const Sint16*>(base->abuf);
        size_t frames = base->alen / (sizeof(Sint16) * static_cast<size_t>(outputChannels));
        double step = key / 1000.0;
        size_t outFrames = static_cast<size_t>(static_cast<double>(frames) / step);
        if (frames < 2 || outFrames == 0) {
            return base;
        }
        PitchedChunk result;
        result.samples.resize(outFrames * sizeof(Sint16) * static_cast<size_t>(outputChannels));
        auto* target = reinterpret_cast<Sint16*>(result.samples.data());
        for (size_t i = 0; i < outFrames; ++i) {
            double position = static_cast<double>(i) * step;
            size_t left = std::min(static_cast<size_t>(position), frames - 2);
            double fraction = std::min(position - static_cast<double>(left), 1.0);
            for (int c = 0; c < outputChannels; ++c) {
                double a = source[left * outputChannels + c];
                double b = source[(left + 1) * outputChannels + c];
                target[i * outputChannels + c] =
                    static_cast<Sint16>(std::lround(a + (b - a) * fraction));
            }
        }
        result.chunk =
            Mix_QuickLoad_RAW(result.samples.data(), static_cast<Uint32>(result.samples.size()));
        if (result.chunk == nullptr) {
            return base;
        }
        Mix_VolumeChunk(result.chunk, Mix_VolumeChunk(base, -1));
        Mix_Chunk* chunk = result.chunk;
        pitchedEffects.emplace(std::make_pair(full, key), std::move(result));
        return chunk;
    }

    void freeEffect(const std::string& full) {
        for (auto it = pitchedEffects.begin(); it != pitchedEffects.end();) {
            if (it->first.first == full) {
                Mix_FreeChunk(it->second.chunk);  // halts any channel playing it first
                it = pitchedEffects.erase(it);
            } else {
                ++it;
            }
        }
        auto found = effects.find(full);
        if (found != effects.end()) {
            Mix_FreeChunk(found->second);
            effects.erase(found);
        }
    }

    void applyMusicVolume() {
        if (isOpen) {
            Mix_VolumeMusic(static_cast<int>(std::lround(musicVolume * MIX_MAX_VOLUME)));
        }
    }
};

AudioEngine* AudioEngine::getInstance() {
    if (s_instance == nullptr) {
        s_instance = new AudioEngine();
    }
    return s_instance;
}

void AudioEngine::end() {
    delete s_instance;
    s_instance = nullptr;
}

AudioEngine::AudioEngine() : m_impl(new Impl) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("AudioEngine: no audio device (%s); the game runs silent", SDL_GetError());
        return;
    }
    Mix_Init(MIX_INIT_MP3);
    // The sample format is fixed (SDL converts for the device) so effects can be resampled
    // for pitch without caring what the hardware wants.
    if (Mix_OpenAudioDevice(kFrequency, AUDIO_S16SYS, 2, kBufferFrames, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) !=
        0) {
        log("AudioEngine: cannot open the audio device (%s); the game runs silent", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    int frequency = 0;
    Mix_QuerySpec(&frequency, &m_impl->format, &m_impl->outputChannels);
    Mix_AllocateChannels(kChannels);
    const char* driver = SDL_GetCurrentAudioDriver();
    m_impl->isSilentDriver = driver != nullptr && std::string(driver) == "dummy";
    m_impl->isOpen = true;
    m_impl->applyMusicVolume();
}

AudioEngine::~AudioEngine() {
    if (m_impl->isOpen) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (auto& entry : m_impl->music) {
            Mix_FreeMusic(entry.second);
        }
        for (auto& entry : m_impl->pitchedEffects) {
            Mix_FreeChunk(entry.second.chunk);
        }
        for (auto& entry : m_impl->effects) {
            Mix_FreeChunk(entry.second);
        }
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    delete m_impl;
}

void AudioEngine::preloadBackgroundMusic(const char* path) {
    m_impl->loadMusic(path);
}

void AudioEngine::playBackgroundMusic(const char* path, bool loop) {
    Mix_Music* music = m_impl->loadMusic(path);
    if (music == nullptr) {
        return;
    }
    if (Mix_PlayMusic(music, loop ? -1 : 1) != 0) {
        log("AudioEngine: cannot play the music \"%s\": %s", path, Mix_GetError());
        return;
    }
    m_impl->currentMusic = music;
    m_impl->applyMusicVolume();
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    if (!m_impl->isOpen) {
        return;
    }
    Mix_HaltMusic();
    if (releaseData && m_impl->currentMusic != nullptr) {
        for (auto it = m_impl->music.begin(); it != m_impl->music.end(); ++it) {
            if (it->second == m_impl->currentMusic) {
                m_impl->music.erase(it);
                break;
            }
        }
        Mix_FreeMusic(m_impl->currentMusic);
        m_impl->currentMusic = nullptr;
    }
}

void AudioEngine::pauseBackgroundMusic() {
    if (m_impl->isOpen) {
        Mix_PauseMusic();
    }
}

void AudioEngine::resumeBackgroundMusic() {
    if (m_impl->isOpen) {
        Mix_ResumeMusic();
    }
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    return m_impl->isOpen && Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    if (std::isnan(volume)) {
        log("AudioEngine: ignored a music volume that is not a number");
        return;
    }
    m_impl->musicVolume = std::clamp(volume, 0.0f, 1.0f);
    m_impl->applyMusicVolume();
}

float AudioEngine::getBackgroundMusicVolume() const {
    return m_impl->musicVolume;
}

void AudioEngine::preloadEffect(const char* path) {
    std::string full;
    m_impl->loadEffect(path, full);
}

unsigned int AudioEngine::playEffect(const char* path, bool loop, float pitch, float pan,
                                     float gain) {
    std::string full;
    Mix_Chunk* chunk = m_impl->loadEffect(path, full);
    if (chunk == nullptr) {
        return 0;
    }
    if (!(pitch >= kMinPitch && pitch <= kMaxPitch)) {
        pitch = std::isnan(pitch) ? 1.0f : std::clamp(pitch, kMinPitch, kMaxPitch);
    }
    chunk = m_impl->pitched(full, chunk, pitch);
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) {
        return 0;  // every channel is busy; a dropped effect is not worth a log line
    }
    Mix_Volume(channel, static_cast<int>(std::lround(clampUnit(gain, 0.0f) * MIX_MAX_VOLUME)));
    float side = std::isnan(pan) ? 0.0f : std::clamp(pan, -1.0f, 1.0f);
    // Centre is full volume on both sides; panning only ever turns the far side down.
    auto left = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - side)));
    auto right = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + side)));
    Mix_SetPanning(channel, left, right);

    if (++m_impl->serial >= (1u << (32 - kChannelBits))) {
        m_impl->serial = 1;
    }
    unsigned handle = (m_impl->serial << kChannelBits) | static_cast<unsigned>(channel);
    m_impl->channelHandles[static_cast<size_t>(channel)] = handle;
    return handle;
}

void AudioEngine::stopEffect(unsigned int handle) {
    if (!m_impl->isOpen || handle == 0) {
        return;
    }
    unsigned channel = handle & ((1u << kChannelBits) - 1);
    if (channel < m_impl->channelHandles.size() && m_impl->channelHandles[channel] == handle &&
        Mix_Playing(static_cast<int>(channel))) {
        Mix_HaltChannel(static_cast<int>(channel));
    }
}

void AudioEngine::unloadEffect(const char* path) {
    if (!m_impl->isOpen || path == nullptr) {
        return;
    }
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    if (!full.empty()) {
        m_impl->freeEffect(full);
    }
}

bool AudioEngine::hasDevice() const {
    return m_impl->isOpen && !m_impl->isSilentDriver;
}

}  // namespace engine
