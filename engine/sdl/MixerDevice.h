#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// A sound effect decoded into memory, in the device's sample format. Freeing it stops any
/// channel that plays it.
class SoundClip {
public:
    /// The mixer's chunk and the samples it plays (MixerDevice.cpp).
    struct Impl;

    ~SoundClip();
    SoundClip(const SoundClip&) = delete;
    SoundClip& operator=(const SoundClip&) = delete;

private:
    SoundClip();

    std::unique_ptr<Impl> m_impl;
};

/// Music streamed from its file while it plays. Freeing it stops it if it plays.
class MusicTrack {
public:
    /// The mixer's music (MixerDevice.cpp).
    struct Impl;

    ~MusicTrack();
    MusicTrack(const MusicTrack&) = delete;
    MusicTrack& operator=(const MusicTrack&) = delete;

private:
    MusicTrack();

    std::unique_ptr<Impl> m_impl;
};

/// The audio output: one music stream and a fixed number of effect channels mixed on top,
/// through SDL2_mixer. Volumes and gains are 0.0 (silent) to 1.0 (full). Main thread only,
/// but for open(), which may run on a thread of its own while nothing else touches the
/// device, and hands it over when that thread is joined.
///
/// Implements: opening the output device (any driver SDL offers, "disk" included) at a fixed
/// sample format the device converts from; leaving it closed, with no audio thread, when the
/// settings ask for silence or SDL's "dummy" driver is asked for (nobody would hear it); WAV
/// and MP3 effects and music; looping; per-channel gain and left/right levels; pausing music;
/// clips made from samples (for resampled copies).
/// Does not: pitch or speed changes (AudioEngine resamples copies itself), 3D positioning,
/// fades, recording, more than one music stream.
class MixerDevice {
public:
    struct Settings {
        int frequency = 44100;
        /// Effect channels mixed at once.
        int channels = 32;
        /// Frames the device asks for at a time; smaller is less delay, more wake-ups.
        int bufferFrames = 1024;
        /// Open no device at all (a headless run: nobody would hear it), unless the
        /// SDL_AUDIODRIVER environment variable chooses a driver (SDL's "disk" driver lets a
        /// test hear the music).
        bool silent = false;
    };
    enum class OpenResult { Opened, Silent, NoAudio, NoDevice };

    MixerDevice();
    /// Waits for an opening under way, then closes the device if open.
    ~MixerDevice();
    MixerDevice(const MixerDevice&) = delete;
    MixerDevice& operator=(const MixerDevice&) = delete;

    /// Starts audio and opens the output. Silent: silence or the "dummy" driver is asked for
    /// (opensNothing()), so nothing is started; NoAudio: audio cannot start at all; NoDevice: no
    /// output device opens. In the last two `error` says why; the device stays closed in all three.
    OpenResult open(const Settings& settings, std::string& error);
    /// True when open() with `settings` would open nothing: they ask for silence and no
    /// driver is chosen in the environment, or SDL's "dummy" driver is asked for.
    static bool opensNothing(const Settings& settings);
    /// Runs open() on a thread of its own (an SDL thread, so that what SDL keeps for it goes
    /// with it); nothing else may touch the device until finishOpening(). False, and nothing
    /// started, when an opening is under way already, work has no threads
    /// (BackgroundWork::Mode::FrameSteps) or no thread can be made.
    bool startOpening(const Settings& settings);
    /// True from startOpening() until finishOpening().
    bool isOpening() const { return m_opening != nullptr; }
    /// True once the opening's thread has done (finishOpening() then does not wait).
    bool hasOpened() const;
    /// Waits for the opening's thread and gives what its open() gave.
    OpenResult finishOpening(std::string& error);
    /// For tests: `held` runs on every opening's thread after its open(), before the opening
    /// counts as done (null: nothing), as if the device took that long to open.
    static void setOpeningHeld(std::function<void()> held);
    /// Stops everything and closes the device. Free every clip and track first.
    void close();
    bool isOpen() const { return m_open; }
    /// Interleaved output channels (2 for stereo); 0 when closed.
    int getOutputChannels() const { return m_outputChannels; }
    /// True when samples are native-endian signed 16-bit, as open() asks for.
    bool hasSigned16Samples() const { return m_signed16; }

    /// The effect held in `size` bytes of a file (WAV or MP3), decoded; null (see
    /// backendError()) when it cannot be.
    std::unique_ptr<SoundClip> loadClip(const unsigned char* data, size_t size);
    /// A clip playing `samples` (interleaved, the device's format), at `model`'s volume.
    std::unique_ptr<SoundClip> makeClip(std::vector<int16_t> samples, const SoundClip& model);
    /// The interleaved samples of `clip`, `count` of them (valid while the clip lives).
    const int16_t* getSamples(const SoundClip& clip, size_t& count) const;

    /// Plays `clip` on a free channel, for ever when `loop`; the channel, or -1 when none
    /// is free.
    int play(SoundClip& clip, bool loop);
    void setChannelGain(int channel, float gain);
    /// Levels of the left and right side, 0 to 255 each.
    void setChannelPanning(int channel, uint8_t left, uint8_t right);
    bool isChannelPlaying(int channel) const;
    void haltChannel(int channel);
    void haltAllChannels();

    /// The music in file `path`; null (see backendError()) when it cannot be loaded.
    std::unique_ptr<MusicTrack> loadMusic(const std::string& path);
    /// Starts `track` from the beginning, replacing any music; for ever when `loop`.
    /// False (see backendError()) when it cannot start.
    bool playMusic(MusicTrack& track, bool loop);
    void haltMusic();
    void pauseMusic();
    void resumeMusic();
    /// True while music plays and is not paused.
    bool isMusicPlaying() const;
    void setMusicVolume(float volume);

private:
    struct Opening;
    static int runOpening(void* opening);

    bool m_open = false;
    bool m_signed16 = false;
    int m_outputChannels = 0;
    std::unique_ptr<Opening> m_opening;
};

}  // namespace engine
