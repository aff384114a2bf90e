/*
 * Plays effects and background music through a mixer device, and carries on without sound when no
 * device opens. Sounds are cached by full path on first use, until they are unloaded or the engine
 * ends. The device opens in the constructor or, when deferred, on a thread that openDeferredDevice
 * starts and finishOpeningDevice collects. Until deviceTried is set, preloads and the last music
 * request are only noted, and openDevice replays them. playEffect, hasDevice and
 * isBackgroundMusicPlaying do not wait for that: they settle the opening themselves.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/base/BoundedFile.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/sdl/Backend.h"
#include "engine/sdl/MixerDevice.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {
namespace {

constexpr int kFrequency = 44100;
// Also the size of channelHandles. It must not exceed 256, or a channel number would no longer fit
// the low byte of a handle.
constexpr int kChannels = 32;
constexpr int kBufferFrames = 1024;
// A handle is a serial number with the mixer channel in its low byte, so a stopEffect for
// an effect that has ended never stops a newer one that reuses the channel.
constexpr unsigned kChannelBits = 8;
constexpr float kMinPitch = 0.25f;
constexpr float kMaxPitch = 4.0f;
// The game's largest effect is 19 KiB; four MiB is most of a minute of CD-quality WAV.
constexpr size_t kMaxEffectBytes = 4u * 1024 * 1024;

AudioEngine* s_instance = nullptr;
// These two flags live outside the instance, so they can be set before it exists, and they outlast
// end().
bool s_deviceDeferred = false;
bool s_silent = false;

MixerDevice::Settings deviceSettings() {
    MixerDevice::Settings settings;
    settings.frequency = kFrequency;
    settings.channels = kChannels;
    settings.bufferFrames = kBufferFrames;
    settings.silent = s_silent;
    return settings;
}

// std::clamp would hand a NaN straight through, so a NaN becomes full level here.
float clampUnit(float value, float low) {
    if (std::isnan(value)) {
        return 1.0f;
    }
    return std::clamp(value, low, 1.0f);
}

}  // namespace

struct AudioEngine::Impl {
    // Declared before the clips and tracks, so it is destroyed after them: members go in reverse
    // order.
    MixerDevice device;
    // Set once opening has been settled, whether it worked or not. It means "stop queueing", not
    // "there is sound"; isOpen() tells the latter.
    bool deviceTried = false;
    // What waits for the device: preloads, and the music to start (and whether it was
    // paused since).
    std::vector<std::string> waitingEffects;
    std::vector<std::string> waitingMusic;
    bool musicWaits = false;
    std::string waitingMusicPath;
    bool waitingMusicLoops = false;
    bool waitingMusicPaused = false;
    std::map<std::string, std::unique_ptr<SoundClip>> effects;
    // Keyed by the effect's full path and its pitch in thousandths, so 1.5 is stored under 1500.
    std::map<std::pair<std::string, int>, std::unique_ptr<SoundClip>> pitchedEffects;
    std::map<std::string, std::unique_ptr<MusicTrack>> music;
    // Holds the given name for a file that was not found and the full path for one that failed to
    // load. The loaders also read it to avoid trying a bad file again, so an entry lasts as long
    // as the engine.
    std::set<std::string> reported;
    MusicTrack* currentMusic = nullptr;
    float musicVolume = 1.0f;
    unsigned serial = 0;
    std::vector<unsigned> channelHandles = std::vector<unsigned>(kChannels, 0);

    // A device opening on its thread is not to be touched, and is not open yet.
    bool isOpen() const { return !device.isOpening() && device.isOpen(); }

    // One line per bad file for the whole run: the game asks for the same sound on every
    // tap, and a log line per tap would bury everything else.
    void reportOnce(const std::string& path, const char* problem, const char* detail) {
        if (reported.insert(path).second) {
            logWarning("AudioEngine: cannot %s \"%s\"%s%s", problem, path.c_str(),
                       detail[0] ? ": " : "", detail);
        }
    }

    // Gives the full path, or an empty string once the problem has been reported; callers take
    // empty as nothing to play.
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

    // Hands back the resolved path through full, because pitched() needs it as a cache key. The
    // path is resolved before the device check, so a missing file is reported even when there is
    // no device. The returned clip stays owned by the map.
    SoundClip* loadEffect(const char* path, std::string& full) {
        full = resolve(path);
        if (full.empty() || !isOpen()) {
            return nullptr;
        }
        auto found = effects.find(full);
        if (found != effects.end()) {
            return found->second.get();
        }
        if (reported.count(full) != 0) {
            return nullptr;
        }
        // Read through the bounded reader, as every file from outside: an effect is a second
        // or two, and a huge file put in its place must not cost its size in memory and
        // seconds of start-up before the decoder refuses it.
        std::vector<unsigned char> bytes;
        std::string problem;
        if (readBoundedFile(full, kMaxEffectBytes, bytes, &problem) != FileReadStatus::Ok) {
            reportOnce(full, "load the effect", problem.c_str());
            return nullptr;
        }
        std::unique_ptr<SoundClip> clip = device.loadClip(bytes.data(), bytes.size());
        if (clip == nullptr) {
            reportOnce(full, "load the effect", backendError());
            return nullptr;
        }
        return (effects[full] = std::move(clip)).get();
    }

    MusicTrack* loadMusic(const char* path) {
        std::string full = resolve(path);
        if (full.empty() || !isOpen()) {
            return nullptr;
        }
        auto found = music.find(full);
        if (found != music.end()) {
            return found->second.get();
        }
        if (reported.count(full) != 0) {
            return nullptr;
        }
        std::unique_ptr<MusicTrack> loaded = device.loadMusic(full);
        if (loaded == nullptr) {
            reportOnce(full, "load the music", backendError());
            return nullptr;
        }
        return (music[full] = std::move(loaded)).get();
    }

    // The mixer has no pitch control, so a pitched effect is a resampled copy of the
    // effect, made once per pitch (in thousandths) and kept with the effect.
    SoundClip* pitched(const std::string& full, SoundClip* base, float pitch) {
        // Rounding to thousandths lets nearly equal pitches share one copy: 1.0004 becomes 1000
        // and plays the effect itself.
        int key = static_cast<int>(std::lround(pitch * 1000.0f));
        const int outputChannels = device.getOutputChannels();
        // The resampling below works on signed 16-bit samples only; for another output format the
        // effect plays at its own pitch.
        if (key == 1000 || !device.hasSigned16Samples() || outputChannels <= 0) {
            return base;
        }
        auto found = pitchedEffects.find({full, key});
        if (found != pitchedEffects.end()) {
            return found->second.get();
        }
        // The count covers all channels together: 2000 stereo samples are 1000 frames.
        size_t count = 0;
        const int16_t* source = device.getSamples(*base, count);
        size_t frames = count / static_cast<size_t>(outputChannels);
        double step = key / 1000.0;
        // A higher pitch steps through the source faster and gives a shorter copy: 1000 frames at
        // pitch 2 become 500, at pitch 0.5 they become 2000.
        size_t outFrames = static_cast<size_t>(static_cast<double>(frames) / step);
        // Interpolation needs two neighbouring frames, and frames - 2 below would wrap round for
        // fewer.
        if (frames < 2 || outFrames == 0) {
            return base;
        }
        std::vector<int16_t> samples(outFrames * static_cast<size_t>(outputChannels));
        for (size_t i = 0; i < outFrames; ++i) {
            double position = static_cast<double>(i) * step;
            // Each output frame is a linear mix of two source frames. The caps keep left + 1
            // inside the source: with 4 frames at pitch 0.5, output frame 7 falls at 3.5, so left
            // is 2 and the fraction is cut from 1.5 to 1, which yields the last frame.
            size_t left = std::min(static_cast<size_t>(position), frames - 2);
            double fraction = std::min(position - static_cast<double>(left), 1.0);
            for (int c = 0; c < outputChannels; ++c) {
                double a = source[left * outputChannels + c];
                double b = source[(left + 1) * outputChannels + c];
                samples[i * outputChannels + c] =
                    static_cast<int16_t>(std::lround(a + (b - a) * fraction));
            }
        }
        std::unique_ptr<SoundClip> clip = device.makeClip(std::move(samples), *base);
        if (clip == nullptr) {
            return base;
        }
        return (pitchedEffects[{full, key}] = std::move(clip)).get();
    }

    // Pitched copies are keyed by path and pitch, so all entries are searched for the path;
    // otherwise they would stay in memory after their effect is gone.
    void freeEffect(const std::string& full) {
        for (auto it = pitchedEffects.begin(); it != pitchedEffects.end();) {
            if (it->first.first == full) {
                it = pitchedEffects.erase(it);  // halts any channel playing it first
            } else {
                ++it;
            }
        }
        effects.erase(full);
    }

    // Does nothing without an open device. The volume stays in musicVolume and is applied when the
    // device opens and at each start of music.
    void applyMusicVolume() {
        if (isOpen()) {
            device.setMusicVolume(musicVolume);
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
    if (!s_deviceDeferred) {
        openDevice();
    }
}

// Read when the device settings are built, so it has to be set before the device opens to have an
// effect.
void AudioEngine::setSilent(bool silent) {
    s_silent = silent;
}

// Must come before the first getInstance(), because the constructor looks at this flag to decide
// whether to open the device at once.
void AudioEngine::deferDeviceToFirstFrame() {
    s_deviceDeferred = true;
}

void AudioEngine::openDeferredDevice() {
    // Cleared even when there is no engine yet, so that one created later opens its device in the
    // constructor.
    s_deviceDeferred = false;
    if (s_instance == nullptr || s_instance->m_impl->deviceTried ||
        s_instance->m_impl->device.isOpening()) {
        return;
    }
    MixerDevice& device = s_instance->m_impl->device;
    // With nothing to open, or no thread to open it on, it is settled here and now.
    if (MixerDevice::opensNothing(deviceSettings()) || !device.startOpening(deviceSettings())) {
        s_instance->openDevice();
    }
}

// Does nothing while the thread is still busy, so it can be called again and again until the
// opening is through.
void AudioEngine::finishOpeningDevice() {
    if (s_instance != nullptr && s_instance->m_impl->device.hasOpened()) {
        s_instance->openDevice();
    }
}

bool AudioEngine::isOpeningDevice() {
    return s_instance != nullptr && s_instance->m_impl->device.isOpening();
}

// Settles the opening once; later calls return at once. If an opening is already under way on the
// thread, its result is collected instead of opening a second time.
void AudioEngine::openDevice() {
    if (m_impl->deviceTried) {
        return;
    }
    std::string error;
    MixerDevice& device = m_impl->device;
    const MixerDevice::OpenResult result =
        device.isOpening() ? device.finishOpening(error) : device.open(deviceSettings(), error);
    // Has to be set before the replay below: with it unset, preloadEffect would append to the very
    // list being walked, and the music would be queued again instead of played.
    m_impl->deviceTried = true;
    switch (result) {
    case MixerDevice::OpenResult::Opened:
        m_impl->applyMusicVolume();
        break;
    case MixerDevice::OpenResult::Silent:
        break;
    case MixerDevice::OpenResult::NoAudio:
        logWarning("AudioEngine: no audio device (%s); the game runs silent", error.c_str());
        break;
    case MixerDevice::OpenResult::NoDevice:
        logWarning("AudioEngine: cannot open the audio device (%s); the game runs silent",
                   error.c_str());
        break;
    }
    // Replayed whatever the result was: without a device nothing is loaded, but missing files are
    // still reported.
    for (const std::string& path : m_impl->waitingEffects) {
        preloadEffect(path.c_str());
    }
    for (const std::string& path : m_impl->waitingMusic) {
        preloadBackgroundMusic(path.c_str());
    }
    m_impl->waitingEffects.clear();
    m_impl->waitingMusic.clear();
    if (m_impl->musicWaits) {
        m_impl->musicWaits = false;
        const std::string path = m_impl->waitingMusicPath;
        playBackgroundMusic(path.c_str(), m_impl->waitingMusicLoops);
        // A pause asked for during the wait is carried out after the start, so a later resume
        // finds the music ready to go on.
        if (m_impl->waitingMusicPaused) {
            pauseBackgroundMusic();
        }
    }
}

AudioEngine::~AudioEngine() {
    // A device still opening has no sounds yet: its own destructor waits for it and closes it.
    if (m_impl->isOpen()) {
        // Playback is halted first, then the tracks and clips are freed while the device is still
        // open, and only then is it closed.
        m_impl->device.haltAllChannels();
        m_impl->device.haltMusic();
        m_impl->music.clear();
        m_impl->pitchedEffects.clear();
        m_impl->effects.clear();
        m_impl->device.close();
    }
    delete m_impl;
}

void AudioEngine::preloadBackgroundMusic(const char* path) {
    if (!m_impl->deviceTried) {
        // A std::string cannot be built from null; the empty name is reported when the queue is
        // replayed.
        m_impl->waitingMusic.emplace_back(path != nullptr ? path : "");
        return;
    }
    m_impl->loadMusic(path);
}

void AudioEngine::playBackgroundMusic(const char* path, bool loop) {
    if (!m_impl->deviceTried) {
        // Only the latest request is kept, and it starts unpaused, so a pause made before it does
        // not carry over.
        m_impl->musicWaits = true;
        m_impl->waitingMusicPath = path != nullptr ? path : "";
        m_impl->waitingMusicLoops = loop;
        m_impl->waitingMusicPaused = false;
        return;
    }
    MusicTrack* music = m_impl->loadMusic(path);
    if (music == nullptr) {
        return;
    }
    if (!m_impl->device.playMusic(*music, loop)) {
        logWarning("AudioEngine: cannot play the music \"%s\": %s", path, backendError());
        return;
    }
    // Noted only once playback has started, so a track that fails to start does not replace the
    // one a later stop would release.
    m_impl->currentMusic = music;
    m_impl->applyMusicVolume();
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    if (!m_impl->deviceTried) {
        // Cancels the waiting start only; music queued for preloading is still loaded.
        m_impl->musicWaits = false;
        return;
    }
    if (!m_impl->isOpen()) {
        return;
    }
    // Halted before the track is erased, since erasing destroys the data being played. Without
    // releaseData currentMusic is kept, so a later stop can still free it.
    m_impl->device.haltMusic();
    if (releaseData && m_impl->currentMusic != nullptr) {
        for (auto it = m_impl->music.begin(); it != m_impl->music.end(); ++it) {
            if (it->second.get() == m_impl->currentMusic) {
                m_impl->music.erase(it);
                break;
            }
        }
        m_impl->currentMusic = nullptr;
    }
}

void AudioEngine::pauseBackgroundMusic() {
    if (!m_impl->deviceTried) {
        m_impl->waitingMusicPaused = true;
        return;
    }
    if (m_impl->isOpen()) {
        m_impl->device.pauseMusic();
    }
}

void AudioEngine::resumeBackgroundMusic() {
    if (!m_impl->deviceTried) {
        m_impl->waitingMusicPaused = false;
        return;
    }
    if (m_impl->isOpen()) {
        m_impl->device.resumeMusic();
    }
}

// Settles a pending opening first, so waiting music has been started, if it can be, before the
// question is answered.
bool AudioEngine::isBackgroundMusicPlaying() {
    openDevice();
    return m_impl->isOpen() && m_impl->device.isMusicPlaying();
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    if (std::isnan(volume)) {
        logWarning("AudioEngine: ignored a music volume that is not a number");
        return;
    }
    m_impl->musicVolume = std::clamp(volume, 0.0f, 1.0f);
    m_impl->applyMusicVolume();
}

float AudioEngine::getBackgroundMusicVolume() const {
    return m_impl->musicVolume;
}

void AudioEngine::preloadEffect(const char* path) {
    if (!m_impl->deviceTried) {
        m_impl->waitingEffects.emplace_back(path != nullptr ? path : "");
        return;
    }
    std::string full;
    m_impl->loadEffect(path, full);
}

unsigned int AudioEngine::playEffect(const char* path, bool loop, float pitch, float pan,
                                     float gain) {
    openDevice();
    std::string full;
    SoundClip* chunk = m_impl->loadEffect(path, full);
    if (chunk == nullptr) {
        return 0;
    }
    // Written as a negated range so that NaN, which fails every comparison, lands here too. The
    // range also limits a resampled copy to four times the length of its effect.
    if (!(pitch >= kMinPitch && pitch <= kMaxPitch)) {
        pitch = std::isnan(pitch) ? 1.0f : std::clamp(pitch, kMinPitch, kMaxPitch);
    }
    chunk = m_impl->pitched(full, chunk, pitch);
    int channel = m_impl->device.play(*chunk, loop);
    // The upper bound also guards the index into channelHandles below.
    if (channel < 0 || channel >= kChannels) {
        return 0;  // every channel is busy; a dropped effect is not worth a log line
    }
    m_impl->device.setChannelGain(channel, clampUnit(gain, 0.0f));
    float side = std::isnan(pan) ? 0.0f : std::clamp(pan, -1.0f, 1.0f);
    // Centre is full volume on both sides; panning only ever turns the far side down.
    auto left = static_cast<uint8_t>(std::lround(255.0f * std::min(1.0f, 1.0f - side)));
    auto right = static_cast<uint8_t>(std::lround(255.0f * std::min(1.0f, 1.0f + side)));
    m_impl->device.setChannelPanning(channel, left, right);

    // The serial runs from 1 to 2^24 - 1 and then starts again at 1. Skipping 0 keeps every handle
    // different from the 0 that means nothing was played.
    if (++m_impl->serial >= (1u << (32 - kChannelBits))) {
        m_impl->serial = 1;
    }
    // Serial 5 on channel 3 gives 5 * 256 + 3 = 1283.
    unsigned handle = (m_impl->serial << kChannelBits) | static_cast<unsigned>(channel);
    m_impl->channelHandles[static_cast<size_t>(channel)] = handle;
    return handle;
}

void AudioEngine::stopEffect(unsigned int handle) {
    if (!m_impl->isOpen() || handle == 0) {
        return;
    }
    unsigned channel = handle & ((1u << kChannelBits) - 1);
    // If channel 3 has since been reused with serial 9, it holds 2307, so the old handle 1283 no
    // longer matches and the newer effect plays on.
    if (channel < m_impl->channelHandles.size() && m_impl->channelHandles[channel] == handle &&
        m_impl->device.isChannelPlaying(static_cast<int>(channel))) {
        m_impl->device.haltChannel(static_cast<int>(channel));
    }
}

void AudioEngine::unloadEffect(const char* path) {
    // Before the device is settled nothing is loaded, so unloading means dropping the queued
    // preloads. They are matched by the name as given, not by full path.
    if (!m_impl->deviceTried && path != nullptr) {
        auto& waiting = m_impl->waitingEffects;
        waiting.erase(std::remove(waiting.begin(), waiting.end(), std::string(path)),
                      waiting.end());
        return;
    }
    if (!m_impl->isOpen() || path == nullptr) {
        return;
    }
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    if (!full.empty()) {
        m_impl->freeEffect(full);
    }
}

bool AudioEngine::hasDevice() {
    openDevice();
    return m_impl->isOpen();
}

}  // namespace engine
