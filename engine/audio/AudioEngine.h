#pragma once

#include <string>

namespace engine {

/// Music and sound effects through the backend's MixerDevice (MP3, WAV). Without an audio device
/// every call still works and is silent; a file that does not load logs one line (once per file)
/// and plays nothing. Paths are resource names found through FileUtils, or full paths.
/// Main thread only.
class AudioEngine {
public:
    static AudioEngine* getInstance();

    /// Closes the mixer and frees every sound (shutdown, tests).
    static void end();

    /// Loads `path` as music now, so the first play does not wait for it.
    void preloadBackgroundMusic(const char* path);
    /// Starts `path` as the background music, replacing any; `loop` repeats it for ever.
    void playBackgroundMusic(const char* path, bool loop = false);
    /// Stops the music; `releaseData` also frees it.
    void stopBackgroundMusic(bool releaseData = false);
    /// Pauses the music where it is; resume continues from there.
    void pauseBackgroundMusic();
    /// Continues paused music; does nothing when the music is stopped.
    void resumeBackgroundMusic();
    /// True while music plays (not paused, not stopped, not ended).
    bool isBackgroundMusicPlaying() const;
    /// 0.0 (silent) to 1.0 (full); values outside are clamped.
    void setBackgroundMusicVolume(float volume);
    /// The music volume last set, 0.0 to 1.0 (1.0 at start).
    float getBackgroundMusicVolume() const;

    /// Loads `path` as an effect now, so the first play does not wait for it.
    void preloadEffect(const char* path);
    /// Plays an effect; returns a handle for stopEffect (0 when nothing plays).
    /// pitch 1.0 is unchanged (0.25 to 4.0; 2.0 is an octave up), pan -1.0 (left) to 1.0
    /// (right), gain 0.0 to 1.0. At most 32 effects sound at once; more are dropped.
    unsigned int playEffect(const char* path, bool loop = false, float pitch = 1.0f,
                            float pan = 0.0f, float gain = 1.0f);
    /// Stops the effect `handle` if it still plays; a stale handle stops nothing.
    void stopEffect(unsigned int handle);
    /// Stops and frees the effect `path`.
    void unloadEffect(const char* path);

    /// True when a real output device (or the disk audio driver) is open.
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
