/*
 * Opens the audio output and plays effects and music on it through the functions MixerLibrary
 * provides. The device is opened by open(), called directly or on the thread of startOpening(), in
 * which case hasOpened() polls and finishOpening() joins the thread and hands over its result.
 * Clips and tracks own what the mixer loaded for them, while a playing effect is known only by its
 * channel number. The open state and output format are set by open() and reset by close(), which
 * undoes its steps in reverse.
 */
#include "engine/sdl/MixerDevice.h"

#include "engine/base/BackgroundWork.h"
#include "engine/sdl/internal/MixerLibrary.h"

#include <SDL.h>

#include <atomic>
#include <climits>
#include <cmath>
#include <cstring>
#include <utility>

namespace engine {
namespace {

// Scales to the mixer's range, where MIX_MAX_VOLUME is 128: 0.5 gives 64. Nothing is clamped, and
// SDL_mixer takes a negative volume as a question rather than a setting, so the caller must keep
// to 0.0 to 1.0.
int mixerVolume(float volume) {
    return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}

// One hook for the whole process. Each opening copies it when it starts, so a change touches only
// later openings.
std::function<void()>& openingHeld() {
    static std::function<void()> s_held;
    return s_held;
}

}  // namespace

// What the caller and the opening thread share. The settings and the hook are copies, so the
// caller's own may go away. The thread writes `result` and `error` without a lock; they may be
// read only after `done` is seen or the thread is joined.
struct MixerDevice::Opening {
    MixerDevice* device = nullptr;
    Settings settings;
    std::function<void()> held;
    OpenResult result = OpenResult::NoAudio;
    std::string error;
    std::atomic<bool> done{false};
    SDL_Thread* thread = nullptr;
};

// In a clip from makeClip() the chunk points into `samples` instead of owning a copy, so the
// vector must not be resized while the chunk lives. The destructor's body frees the chunk before
// this struct goes, so no channel is left playing freed samples.
struct SoundClip::Impl {
    Mix_Chunk* chunk = nullptr;
    std::vector<int16_t> samples;  // the samples of a clip made from samples

    // The constructor is private and make_unique cannot reach it; this nested struct can, and so
    // lets MixerDevice build clips.
    static std::unique_ptr<SoundClip> make() { return std::unique_ptr<SoundClip>(new SoundClip()); }
    static Impl& of(const SoundClip& clip) { return *clip.m_impl; }
};

struct MusicTrack::Impl {
    Mix_Music* music = nullptr;

    static std::unique_ptr<MusicTrack> make() {
        return std::unique_ptr<MusicTrack>(new MusicTrack());
    }
    static Impl& of(const MusicTrack& track) { return *track.m_impl; }
};

// Only a loaded library can have made a clip or a track, or play one: before it, every call
// below does nothing, as the mixer does with no device.

SoundClip::SoundClip() : m_impl(std::make_unique<Impl>()) {}

SoundClip::~SoundClip() {
    if (const MixerLibrary* mix = MixerLibrary::loaded()) {
        mix->freeChunk(m_impl->chunk);  // halts any channel playing it first
    }
}

MusicTrack::MusicTrack() : m_impl(std::make_unique<Impl>()) {}

MusicTrack::~MusicTrack() {
    if (const MixerLibrary* mix = MixerLibrary::loaded()) {
        mix->freeMusic(m_impl->music);
    }
}

MixerDevice::MixerDevice() = default;

// An opening under way must be joined first: its thread holds a pointer to this device and writes
// its members. Only then can close() tell whether there is a device to close.
MixerDevice::~MixerDevice() {
    if (isOpening()) {
        std::string error;
        finishOpening(error);
    }
    close();
}

void MixerDevice::setOpeningHeld(std::function<void()> held) {
    openingHeld() = std::move(held);
}

bool MixerDevice::startOpening(const Settings& settings) {
    // Where work has no threads, the caller opens the device itself, on its own thread,
    // which is what a frame step would do too.
    if (isOpening() || BackgroundWork::mode() != BackgroundWork::Mode::Threads) {
        return false;
    }
    // On the heap, so the address given to the thread stays good when ownership moves to
    // m_opening. The thread uses that address and never m_opening, which is set only after it has
    // started.
    auto opening = std::make_unique<Opening>();
    opening->device = this;
    opening->settings = settings;
    opening->held = openingHeld();
    opening->thread = SDL_CreateThread(&MixerDevice::runOpening, "audio opening", opening.get());
    if (opening->thread == nullptr) {
        return false;
    }
    m_opening = std::move(opening);
    return true;
}

int MixerDevice::runOpening(void* data) {
    auto* opening = static_cast<Opening*>(data);
    opening->result = opening->device->open(opening->settings, opening->error);
    if (opening->held) {
        opening->held();
    }
    // Comes last and pairs with the acquire in hasOpened(): whoever sees true also sees the
    // result, the error and the device members that open() wrote.
    opening->done.store(true, std::memory_order_release);
    return 0;
}

bool MixerDevice::hasOpened() const {
    return m_opening != nullptr && m_opening->done.load(std::memory_order_acquire);
}

MixerDevice::OpenResult MixerDevice::finishOpening(std::string& error) {
    if (m_opening == nullptr) {
        error = "no opening under way";
        return OpenResult::NoAudio;
    }
    // Needed even when `done` is set, since the thread may still be returning. The join also
    // releases the SDL thread, and only after it may the Opening be destroyed.
    SDL_WaitThread(m_opening->thread, nullptr);
    const OpenResult result = m_opening->result;
    error = std::move(m_opening->error);
    m_opening.reset();
    return result;
}

bool MixerDevice::opensNothing(const Settings& settings) {
    // A driver named in the environment is the caller's choice, silence or not.
    if (settings.silent && SDL_getenv(SDL_HINT_AUDIODRIVER) == nullptr) {
        return true;
    }
    // SDL's dummy driver plays into nothing from a thread of its own, which then holds up
    // the close at exit: asked for it, open nothing at all.
    const char* asked = SDL_GetHint(SDL_HINT_AUDIODRIVER);
    // SDL_GetHint() also looks in the environment, so SDL_AUDIODRIVER=dummy ends here too, while a
    // silent run with SDL_AUDIODRIVER=disk passes both tests and opens.
    return asked != nullptr && std::strcmp(asked, "dummy") == 0;
}

MixerDevice::OpenResult MixerDevice::open(const Settings& settings, std::string& error) {
    // A device already open keeps its first settings; the new ones are ignored.
    if (m_open) {
        return OpenResult::Opened;
    }
    if (opensNothing(settings)) {
        return OpenResult::Silent;
    }
    const MixerLibrary* mix = MixerLibrary::get(error);
    if (mix == nullptr) {
        return OpenResult::NoAudio;
    }
    // SDL counts these starts, so each success needs exactly one SDL_QuitSubSystem(): in the
    // failure branch below or in close().
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return OpenResult::NoAudio;
    }
    mix->init(MIX_INIT_MP3);
    // The sample format is fixed (SDL converts for the device) so effects can be resampled
    // for pitch without caring what the hardware wants.
    if (mix->openAudioDevice(settings.frequency, AUDIO_S16SYS, 2, settings.bufferFrames, nullptr,
                             SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) !=
        0) {
        // Copied before the clean-up, whose calls could replace SDL's error text.
        error = SDL_GetError();
        mix->quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return OpenResult::NoDevice;
    }
    // Frequency and channel count were allowed to change, so the mixer is asked what it really
    // got: 2 channels were requested, but m_outputChannels may differ.
    int frequency = 0;
    Uint16 format = 0;
    mix->querySpec(&frequency, &format, &m_outputChannels);
    m_signed16 = format == AUDIO_S16SYS;
    mix->allocateChannels(settings.channels);
    m_open = true;
    return OpenResult::Opened;
}

void MixerDevice::close() {
    const MixerLibrary* mix = MixerLibrary::loaded();
    // Makes a second close(), or one after a failed open(), do nothing, which keeps the subsystem
    // count balanced.
    if (!m_open || mix == nullptr) {
        return;
    }
    mix->haltChannel(-1);
    mix->haltMusic();
    mix->closeAudio();
    mix->quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_open = false;
    m_signed16 = false;
    m_outputChannels = 0;
}

std::unique_ptr<SoundClip> MixerDevice::loadClip(const unsigned char* data, size_t size) {
    const MixerLibrary* mix = MixerLibrary::loaded();
    SDL_RWops* bytes = mix != nullptr && size <= INT_MAX
                           ? SDL_RWFromConstMem(data, static_cast<int>(size))
                           : nullptr;
    // The 1 hands the stream to the mixer, which closes it whether or not loading works.
    Mix_Chunk* chunk = bytes != nullptr ? mix->loadWavRw(bytes, 1) : nullptr;
    if (chunk == nullptr) {
        return nullptr;
    }
    std::unique_ptr<SoundClip> clip = SoundClip::Impl::make();
    SoundClip::Impl::of(*clip).chunk = chunk;
    return clip;
}

std::unique_ptr<SoundClip> MixerDevice::makeClip(std::vector<int16_t> samples,
                                                 const SoundClip& model) {
    const MixerLibrary* mix = MixerLibrary::loaded();
    if (mix == nullptr) {
        return nullptr;
    }
    std::unique_ptr<SoundClip> clip = SoundClip::Impl::make();
    SoundClip::Impl& made = SoundClip::Impl::of(*clip);
    // Moved into place before the chunk is made, because the chunk keeps the address of this
    // storage.
    made.samples = std::move(samples);
    made.chunk = mix->quickLoadRaw(reinterpret_cast<Uint8*>(made.samples.data()),
                                   static_cast<Uint32>(made.samples.size() * sizeof(int16_t)));
    if (made.chunk == nullptr) {
        return nullptr;
    }
    // A volume of -1 only reads, so the inner call gets the model's volume and the outer one sets
    // it on the copy.
    mix->volumeChunk(made.chunk, mix->volumeChunk(SoundClip::Impl::of(model).chunk, -1));
    return clip;
}

const int16_t* MixerDevice::getSamples(const SoundClip& clip, size_t& count) const {
    // `alen` is in bytes: 2000 bytes are 1000 samples, or 500 stereo frames. The cast holds only
    // when hasSigned16Samples() is true.
    count = SoundClip::Impl::of(clip).chunk->alen / sizeof(int16_t);
    return reinterpret_cast<const int16_t*>(SoundClip::Impl::of(clip).chunk->abuf);
}

// Channel -1 asks for the first free one, and the loop count is of repeats, so 0 plays once. A
// returned -1 must not be passed on to setChannelGain() or haltChannel(), where the mixer takes it
// to mean every channel.
int MixerDevice::play(SoundClip& clip, bool loop) {
    const MixerLibrary* mix = MixerLibrary::loaded();
    return mix != nullptr ? mix->playChannel(-1, SoundClip::Impl::of(clip).chunk, loop ? -1 : 0)
                          : -1;
}

// The gain belongs to the channel, not the clip: a clip started on a reused channel keeps the
// earlier gain until this is called again.
void MixerDevice::setChannelGain(int channel, float gain) {
    if (const MixerLibrary* mix = MixerLibrary::loaded()) {
        mix->volume(channel, mixerVolume(gain));
    }
}

void MixerDevice::setChannelPanning(int channel, uint8_t left, uint8_t right) {
    if (const MixerLibrary* mix = MixerLibrary::loaded()) {
        mix->setPanning(channel, left, right);
    }
}

bool MixerDevice::isChannelPlaying(int channel) const {
    const MixerLibrary* mix = MixerLibrary::loaded();
    return mix != nullptr && mix->playing(channel) != 0;
}

void MixerDevice::haltChannel(int channel) {
    if (const MixerLibrary* mix = MixerLibrary::loaded()) {
        mix->haltChannel(channel);
    }
}

void MixerDevice::haltAllChannels() {
    haltChannel(-1);
}

std::unique_ptr<MusicTrack> MixerDevice::loadMusic(const std::string& path) {
    const MixerLibrary* mix = MixerLibrary::loaded();
    Mix_Music* music = mix != nullptr ? mix->loadMusic(path.c_str()) : nullptr;
    if (music == nullptr) {
        return nullptr;
    }
    std::unique_ptr<MusicTrack> track = MusicTrack::Impl::make();
    MusicTrack::Impl::of(*track).music = music;
    return track;
}

bool MixerDevice::playMusic(MusicTrack& track, bool loop) {
    const MixerLibrary* mix = MixerLibrary::loaded();
    // Music counts plays rather than repeats, hence 1 for once where play() passes 0.
    return mix != nullptr && mix->playMusic(MusicTrack::Impl::of(track).music, loop ? -1 : 1) == 0;
}

void MixerDevice::haltMusic() {
    if (const MixerLibrary* mix = MixerLibrary::loaded()) {
        mix->haltMusic();
    }
}

void MixerDevice::pauseMusic() {
    if (const MixerLibrary* mix = MixerLibrary::loaded()) {
        mix->pauseMusic();
    }
}

void MixerDevice::resumeMusic() {
    if (const MixerLibrary* mix = MixerLibrary::loaded()) {
        mix->resumeMusic();
    }
}

bool MixerDevice::isMusicPlaying() const {
    const MixerLibrary* mix = MixerLibrary::loaded();
    // The mixer counts paused music as playing, so the pause is asked for separately.
    return mix != nullptr && mix->playingMusic() != 0 && mix->pausedMusic() == 0;
}

void MixerDevice::setMusicVolume(float volume) {
    if (const MixerLibrary* mix = MixerLibrary::loaded()) {
        mix->volumeMusic(mixerVolume(volume));
    }
}

}  // namespace engine
