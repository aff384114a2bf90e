#pragma once

#include <string>

namespace engine {

/// Music and sound effects through SDL2_mixer (MP3, WAV). Without an audio device every
/// call still works and is silent; a file that does not load logs one line and plays
/// nothing. Main thread only.
class AudioEngine {
public:
    static AudioEngine* getInstance();

    /// Closes the mixer and frees every sound (shutdown, tests).
    static void end();

    void preloadBackgroundMusic(const char* path);
    /// Starts `path` as the background music, replacing any; `loop` repeats it for ever.
    void playBackgroundMusic(const char* path, bool loop = false);
    /// Stops the music; `releaseData` also frees it.
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    /// 0.0 (silent) to 1.0 (full).
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const;

    void preloadEffect(const char* path);
    /// Plays an effect; returns a handle for stopEffect (0 when nothing plays).
    /// pitch 1.0 is unchanged, pan -1.0 (left) to 1.0 (right), gain 0.0 to 1.0.
    unsigned int playEffect(const char* path, bool loop = false, float pitch = 1.0f,
                            float pan = 0.0f, float gain = 1.0f);
    void stopEffect(unsigned int handle);
    void unloadEffect(const char* path);

    /// True when a real output device (or SDL's disk driver) is open.
    bool hasDevice() const;

    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

private:
    AudioEngine();
    ~AudioEngine();
    struct Impl;
    Impl* m_impl;
};

}  // namespace engine
