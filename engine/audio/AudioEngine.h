#pragma once

#include <string>

namespace engine {

/// Music and sound effects through the backend's MixerDevice (MP3, WAV). Without an audio device
/// every call still works and is silent; a file that does not load logs one line (once per file)
/// and plays nothing. Paths are resource names found through FileUtils, or full paths.
/// Main thread only.
///
/// The device opens when the engine is made, unless deferDeviceToFirstFrame() was called
/// first, as an application's launch does: opening a device can take a long time (a tenth of
/// a second where no sound server answers), and no frame need wait for it. Then the device
/// starts opening on a thread of its own once the Director's first frame has run
/// (openDeferredDevice()), and is taken on the main thread at the first frame after it is
/// open (finishOpeningDevice()), or at once by the first call that cannot do without it (an
/// effect played, a question about the music), which waits for it. Until then preloads and
/// the music to start are noted, and done when it is taken. A silent engine (setSilent()) or
/// SDL's "dummy" driver opens nothing: a headless run has no audio thread, and its device is
/// settled at once.
class AudioEngine {
public:
    static AudioEngine* getInstance();

    /// Devices opened from now on are none at all (a headless run: nobody would hear them),
    /// unless the SDL_AUDIODRIVER environment variable chooses a driver; the host sets it
    /// before the launch. Off by default.
    static void setSilent(bool silent);

    /// From now until openDeferredDevice(), a new engine waits to open its device.
    static void deferDeviceToFirstFrame();
    /// Ends the wait: the device of the engine, if there is one, starts opening on a thread
    /// of its own (at once, on this thread, when it opens nothing: silent, or SDL's "dummy"
    /// driver asked for).
    static void openDeferredDevice();
    /// Takes the device opened on its thread, if it is open by now, and does what waited for
    /// it; does nothing while it is still opening or when no opening is under way. The
    /// Director calls it every frame.
    static void finishOpeningDevice();
    /// True from openDeferredDevice() until the device opening on its thread is taken.
    static bool isOpeningDevice();
    /// Opens the device now if it has not been tried yet (waiting for one opening on its
    /// thread), then does what waited for it.
    void openDevice();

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
    bool isBackgroundMusicPlaying();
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
    bool hasDevice();

    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

private:
    AudioEngine();
    ~AudioEngine();
    struct Impl;
    Impl* m_impl;
};

}  // namespace engine
