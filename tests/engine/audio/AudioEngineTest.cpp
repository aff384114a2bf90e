/*
 * Plays generated sounds through the audio engine and measures the mixed samples that SDL's disk
 * driver writes to a file. The engine is one shared instance that picks its driver from the
 * environment when its device opens, so a test sets the variables first, then gets the engine, and
 * calls AudioEngine::end() before another setup can apply. The launch tests put the device off
 * until a first frame and can hold its opening thread at a gate, to tell calls that are only noted
 * from calls that must wait. The tests at the end do without the fixture and cover engines that
 * have no device or are set to be silent.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/sdl/MixerDevice.h"
#include "support/ChildProcess.h"
#include "support/HeadlessEngine.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <thread>
#include <vector>

using engine::AudioEngine;

namespace {

// Used both in the WAV headers and to turn seconds into frames, so the files have the rate
// expected of the output and the mixer need not resample them at normal pitch.
constexpr int kRate = 44100;
constexpr size_t kFrameBytes = 4;  // 16-bit stereo, what the engine asks of the device
// Skips what may already have been mixed (and buffered by the driver's file writes) when a
// change was made; well over two mixer buffers.
constexpr size_t kSettleBytes = 64 * 1024;
// About 0.19 s of sound. This length also fixes the expected sign changes: a wave that flips every
// 25 frames gives 8192 / 25, about 328.
constexpr size_t kWindowFrames = 8192;

// A 16-bit stereo WAV file of a square wave: every sample is +amplitude or -amplitude,
// so the mixer's output shows any gain exactly.
std::string squareWav(int amplitude, double seconds, int periodFrames) {
    // Holds only the samples at first; the header goes in front at the end, when their size is
    // known.
    std::string data;
    int frames = static_cast<int>(seconds * kRate);
    // The sign flips every half period: with periodFrames = 100, frames 0 to 49 are +amplitude and
    // 50 to 99 are -amplitude. periodFrames must be at least 2, or the division is by zero.
    for (int i = 0; i < frames; ++i) {
        int16_t sample =
            static_cast<int16_t>((i / (periodFrames / 2)) % 2 ? -amplitude : amplitude);
        // Both channels get the same sample, so a difference between left and right in the output
        // comes from panning.
        for (int channel = 0; channel < 2; ++channel) {
            data.append(reinterpret_cast<const char*>(&sample), 2);
        }
    }
    // The explicit length keeps the zero bytes of a number, at which a plain C string would end.
    // The bytes go out in the machine's own order, so this relies on a little-endian machine, as
    // WAV numbers are little-endian.
    auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
    // The RIFF size counts what follows its own field: 4 bytes for "WAVE", 24 for the format chunk
    // and 8 for the data chunk's header make 36, plus the samples. The format fields are PCM, two
    // channels, the rate, bytes per second, bytes per frame and bits per sample.
    return "RIFF" + u32(static_cast<uint32_t>(36 + data.size())) + "WAVEfmt " + u32(16) + u16(1) +
           u16(2) + u32(kRate) + u32(kRate * 4) + u16(4) + u16(16) + "data" +
           u32(static_cast<uint32_t>(data.size())) + data;
}

// What one window of output sounded like. For a square wave the peak is its amplitude times the
// gain; all zeros means silence.
struct Levels {
    int left = 0;       // largest absolute sample, left channel
    int right = 0;      // largest absolute sample, right channel
    int crossings = 0;  // sign changes on the left channel
};

// The test process stands in for a device: SDL's disk driver writes the mixed output to a
// file, which the test reads back.
class AudioEngineTest : public ::testing::Test {
protected:
    // The driver variables must be set before getInstance(), since an engine that is not deferred
    // opens its device right away. With "common" as search path, "sounds/music.wav" is found at
    // common/sounds/music.wav.
    void SetUp() override {
        ASSERT_FALSE(m_dir.path().empty());
        m_output = m_dir.file("output.raw");
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", m_output.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "2", 1);  // ten times faster than real time
        engine::FileUtils::getInstance()->setResourceRoot(m_dir.path());
        engine::FileUtils::getInstance()->setSearchPaths({"common"});
        m_dir.write("common/sounds/music.wav", squareWav(8000, 0.5, 100));
        m_dir.write("common/sounds/effect.wav", squareWav(6000, 0.3, 50));
        m_audio = AudioEngine::getInstance();
        ASSERT_TRUE(m_audio->hasDevice());
    }
    void TearDown() override {
        // Opens the gate first: end() waits for a thread that is still opening the device, and
        // would hang if a failed assertion had left it held. The hook is cleared only after that
        // thread is done.
        releaseOpening();
        AudioEngine::end();
        engine::MixerDevice::setOpeningHeld(nullptr);
        engine::FileUtils::getInstance()->setResourceRoot("");
        engine::FileUtils::getInstance()->setSearchPaths({});
        // Back to the driver that gives no device, so that a later test does not write to this
        // test's file.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }

    size_t outputSize() const {
        // The error_code overload does not throw when the driver has not created the file yet;
        // that counts as size 0.
        std::error_code error;
        auto size = std::filesystem::file_size(m_output, error);
        return error ? 0 : static_cast<size_t>(size);
    }

    // The levels of the output written after everything done so far has taken effect.
    Levels levelsFromNow() const {
        // Rounded down to a whole frame, so that even indexes are left samples. With 1001 bytes
        // written, 66537 becomes 66536.
        size_t start = (outputSize() + kSettleBytes) / kFrameBytes * kFrameBytes;
        size_t length = kWindowFrames * kFrameBytes;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Waits for 96 KiB of new output, about 0.56 s of sound. The deadline turns a stalled
        // driver into the failed expectation below instead of an endless wait.
        while (outputSize() < start + length && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::vector<int16_t> samples(length / 2);
        std::ifstream in(m_output, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(start));
        in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(length));
        EXPECT_EQ(static_cast<size_t>(in.gcount()), length) << "the disk driver stopped writing";
        Levels levels;
        for (size_t i = 0; i + 1 < samples.size(); i += 2) {
            levels.left = std::max(levels.left, std::abs(int(samples[i])));
            levels.right = std::max(levels.right, std::abs(int(samples[i + 1])));
            // Compares with the left sample one frame earlier, so the first frame has nothing to
            // compare. Zero counts as not positive, and silence therefore has no crossings.
            if (i >= 2 && (samples[i] > 0) != (samples[i - 2] > 0)) {
                ++levels.crossings;
            }
        }
        return levels;
    }

    // A launch's engine, whose device waits for the first frame; with `held`, the thread
    // that then opens it holds the opened device back until releaseOpening().
    void makeLaunchEngine(bool held) {
        // The present engine must go first, because deferral has to be set before the new instance
        // is made.
        AudioEngine::end();
        if (held) {
            // The hook is a copyable function, so it captures a shared_future; a plain future can
            // only be moved. A promise hands out its future once, so a test that holds a second
            // opening must replace m_release first.
            std::shared_future<void> released = m_release.get_future().share();
            engine::MixerDevice::setOpeningHeld([released] { released.wait(); });
        }
        AudioEngine::deferDeviceToFirstFrame();
        m_audio = AudioEngine::getInstance();
    }
    void releaseOpening() {
        // Setting a promise twice throws. The flag lets a test release the gate and TearDown do it
        // again.
        if (!m_released) {
            m_released = true;
            m_release.set_value();
        }
    }
    // Takes the device once its thread has opened it, as the frames after the first do.
    static void takeOpenedDevice() {
        // finishOpeningDevice() does not wait, hence the polling. Running into the deadline is not
        // reported here; callers check isOpeningDevice() afterwards.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (AudioEngine::isOpeningDevice() && std::chrono::steady_clock::now() < deadline) {
            AudioEngine::finishOpeningDevice();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    testsupport::TempDir m_dir;
    std::string m_output;
    // Must be fetched again after AudioEngine::end() before a test uses it further.
    AudioEngine* m_audio = nullptr;
    // The gate for one held opening. It is used up when released, so loops that hold several
    // replace it and reset the flag together.
    std::promise<void> m_release;
    bool m_released = false;
};

TEST_F(AudioEngineTest, ALaunchsSoundsWaitForTheFirstFrameThenStart) {
    // The fixture's engine opened its device at once; this one is made as a launch makes it.
    makeLaunchEngine(false);
    testsupport::LogCapture log;
    // A file that does not exist serves as a probe: its log line appears at the moment the engine
    // really tries to load it.
    m_audio->preloadEffect("sounds/missing.wav");
    m_audio->setBackgroundMusicVolume(0.5f);
    m_audio->playBackgroundMusic("sounds/music.wav", true);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "no device before the first frame";
    EXPECT_EQ(log.countContaining({"missing.wav"}), 0u) << "nothing loaded yet";

    AudioEngine::openDeferredDevice();
    takeOpenedDevice();
    ASSERT_FALSE(AudioEngine::isOpeningDevice());
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_EQ(log.countContaining({"missing.wav"}), 1u) << "the preload ran as the device opened";
    // The volume was set before any device existed and must still apply: 8000 * 0.5 = 4000, with
    // one percent of tolerance.
    const Levels half = levelsFromNow();
    EXPECT_NEAR(half.left, 4000, 40) << "the music asked for, at the volume asked for";
}

TEST_F(AudioEngineTest, ALaunchsDeviceOpensOnAThreadWhileTheFramesGoOn) {
    makeLaunchEngine(true);
    testsupport::LogCapture log;
    m_audio->preloadEffect("sounds/missing.wav");
    m_audio->playBackgroundMusic("sounds/music.wav", true);

    AudioEngine::openDeferredDevice();  // returns while its thread is held
    // With the thread held, each of these calls has to return at once and leave the device
    // untaken; one that waited would hang the test.
    for (int frame = 1; frame <= 3; ++frame) {
        AudioEngine::finishOpeningDevice();
    }
    EXPECT_TRUE(AudioEngine::isOpeningDevice()) << "no frame waited for the device";
    // Noted meanwhile, as before the first frame, without touching the device.
    m_audio->setBackgroundMusicVolume(0.25f);
    m_audio->pauseBackgroundMusic();
    m_audio->resumeBackgroundMusic();
    // No effect was played, so this handle belongs to nothing. The call must neither fail nor wait
    // for the device.
    m_audio->stopEffect(1u);
    EXPECT_EQ(log.countContaining({"missing.wav"}), 0u) << "the preload waits for the device";

    releaseOpening();
    takeOpenedDevice();
    ASSERT_FALSE(AudioEngine::isOpeningDevice());
    EXPECT_EQ(log.countContaining({"missing.wav"}), 1u);
    // Pause and resume were both noted during the opening and cancel out, so the music starts.
    EXPECT_TRUE(m_audio->isBackgroundMusicPlaying());
    EXPECT_NEAR(levelsFromNow().left, 2000, 40) << "the music, at the volume set meanwhile";
}

TEST_F(AudioEngineTest, TheFramesTakeTheDeviceAndTheDirectorsEndWaitsForIt) {
    // The first round lets the opening run freely and steps frames until one takes the device; the
    // second holds it and ends the director meanwhile.
    for (const bool endedWhileOpening : {false, true}) {
        // The second round needs an unused promise, as makeLaunchEngine() takes its future and the
        // release sets its value.
        m_release = std::promise<void>();
        m_released = false;
        makeLaunchEngine(endedWhileOpening);
        testsupport::HeadlessEngine frames;
        m_audio->playBackgroundMusic("sounds/music.wav", true);
        frames.run(engine::Scene::create());  // the first frame starts the opening
        ASSERT_TRUE(AudioEngine::isOpeningDevice()) << endedWhileOpening;
        if (endedWhileOpening) {
            // end() blocks this thread until the device has opened, so another thread has to open
            // the gate. The 20 ms give end() time to start waiting.
            std::thread releaser([this] {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                releaseOpening();
            });
            frames.director()->end();
            // Joined before anything else touches the promise and its flag, which the releaser
            // thread uses too.
            releaser.join();
            EXPECT_FALSE(AudioEngine::isOpeningDevice()) << "the end waited for the device";
        } else {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (AudioEngine::isOpeningDevice() && std::chrono::steady_clock::now() < deadline) {
                frames.step();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            EXPECT_FALSE(AudioEngine::isOpeningDevice()) << "a frame took the device";
            EXPECT_TRUE(m_audio->isBackgroundMusicPlaying());
        }
        AudioEngine::end();
    }
}

TEST_F(AudioEngineTest, WhatCannotWaitForAFrameWaitsForTheOpeningThread) {
    // `call` makes the request that cannot be put off and returns whether its answer was right,
    // which it can only be once the device has opened.
    struct Case {
        const char* what;
        std::function<bool(AudioEngine&)> call;
    };
    const Case cases[] = {
        {"an effect played",
         [](AudioEngine& audio) { return audio.playEffect("sounds/effect.wav") != 0u; }},
        {"a question about the device", [](AudioEngine& audio) { return audio.hasDevice(); }},
        // Ended while its device opens: the thread is waited for and the device closed.
        {"the engine ended",
         [](AudioEngine&) {
             // Checked inside the call, straight after end(): SDL's audio must be shut down again,
             // not just no longer opening.
             AudioEngine::end();
             return SDL_WasInit(SDL_INIT_AUDIO) == 0u;
         }},
    };
    for (const Case& c : cases) {
        m_release = std::promise<void>();
        m_released = false;
        makeLaunchEngine(true);
        AudioEngine::openDeferredDevice();
        ASSERT_TRUE(AudioEngine::isOpeningDevice()) << c.what;
        std::thread releaser([this] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            releaseOpening();
        });
        // Runs while the gate is still shut, and returns only after the releaser opens it. A call
        // that did not wait would give the wrong answer or leave the device opening.
        EXPECT_TRUE(c.call(*AudioEngine::getInstance())) << c.what;
        releaser.join();
        EXPECT_FALSE(AudioEngine::isOpeningDevice()) << c.what << ": the device was taken";
        AudioEngine::end();
    }
}

TEST_F(AudioEngineTest, AHeldBackDeviceOpensForWhatCannotWait) {
    AudioEngine::end();
    AudioEngine::deferDeviceToFirstFrame();
    m_audio = AudioEngine::getInstance();
    m_audio->playBackgroundMusic("sounds/music.wav", true);
    // Both requests are only noted, as no frame has run. Asking whether music plays needs a real
    // answer, so that question opens the device on the spot, with the music paused.
    m_audio->pauseBackgroundMusic();
    EXPECT_FALSE(m_audio->isBackgroundMusicPlaying()) << "paused before it could start";
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the question opened the device";
    m_audio->resumeBackgroundMusic();
    EXPECT_TRUE(m_audio->isBackgroundMusicPlaying());
    EXPECT_EQ(levelsFromNow().left, 8000);
    // The device is already open, so this must neither open it again nor restart or stop the
    // music.
    AudioEngine::openDeferredDevice();
    EXPECT_TRUE(m_audio->isBackgroundMusicPlaying()) << "the first frame changes nothing now";
    EXPECT_NE(m_audio->playEffect("sounds/effect.wav"), 0u);
}

TEST_F(AudioEngineTest, MusicPlaysPausesResumesAndFollowsItsVolume) {
    EXPECT_EQ(levelsFromNow().left, 0) << "silence before anything plays";

    m_audio->playBackgroundMusic("sounds/music.wav", true);
    EXPECT_TRUE(m_audio->isBackgroundMusicPlaying());
    Levels full = levelsFromNow();
    // Exact, not near: at full volume the square wave should pass through the mixer unchanged.
    EXPECT_EQ(full.left, 8000);
    EXPECT_EQ(full.right, 8000);

    m_audio->pauseBackgroundMusic();
    EXPECT_FALSE(m_audio->isBackgroundMusicPlaying());
    EXPECT_EQ(levelsFromNow().left, 0) << "pause gives silence";

    m_audio->resumeBackgroundMusic();
    EXPECT_EQ(levelsFromNow().left, 8000);

    m_audio->setBackgroundMusicVolume(0.5f);
    EXPECT_FLOAT_EQ(m_audio->getBackgroundMusicVolume(), 0.5f);
    Levels half = levelsFromNow();
    EXPECT_NEAR(half.left, 4000, 40);
    EXPECT_NEAR(half.right, 4000, 40);

    m_audio->stopBackgroundMusic(true);
    EXPECT_FALSE(m_audio->isBackgroundMusicPlaying());
    EXPECT_EQ(levelsFromNow().left, 0);
    // Resume continues paused music only. After a stop there is nothing to continue, so the output
    // stays silent.
    m_audio->resumeBackgroundMusic();
    EXPECT_EQ(levelsFromNow().left, 0) << "resume does not restart stopped music";
}

TEST_F(AudioEngineTest, Mp3MusicIsHeard) {
    std::string mp3 = m_dir.file("common/sounds/music.mp3");
    testsupport::Launch sox;
    sox.program = "sox";
    // One second of a 440 Hz sine at 0.3 of full scale, in stereo; sox picks MP3 from the file's
    // extension.
    sox.arguments = {"-q",    "-n", "-r",   "44100", "-c",  "2",  mp3,
                     "synth", "1",  "sine", "440",   "vol", "0.3"};
    const testsupport::Finished made = testsupport::run(sox, m_dir, "sox");
    ASSERT_EQ(made.status, 0) << "needs sox with MP3 support (scripts/deps): " << made.err;
    m_audio->playBackgroundMusic("sounds/music.mp3", true);
    Levels levels = levelsFromNow();
    // A lower bound only, since MP3 does not keep samples exactly. The sine peaks near 0.3 * 32767
    // = 9830, well above it.
    EXPECT_GT(levels.left, 3000);
    EXPECT_GT(levels.right, 3000);
}

TEST_F(AudioEngineTest, EffectsFollowPanGainAndPitch) {
    struct Case {
        const char* name;
        float pitch;
        float pan;
        float gain;
        int left;
        int right;
        // Crossings are sign changes in one window. The effect flips every 25 frames, giving about
        // 328; an octave up it flips every 12.5, giving 655. A hard pan silences one side and
        // leaves the other at full level, while half gain turns 6000 into 3000.
        int crossings;  // per window at this pitch
    } cases[] = {
        {"centre", 1.0f, 0.0f, 1.0f, 6000, 6000, 328},
        {"hard left", 1.0f, -1.0f, 1.0f, 6000, 0, 328},
        {"right at half gain", 1.0f, 1.0f, 0.5f, 0, 3000, 328},
        {"an octave up", 2.0f, 0.0f, 1.0f, 6000, 6000, 655},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Looped, because the effect lasts 0.3 s and the measured window begins later than that.
        unsigned handle = m_audio->playEffect("sounds/effect.wav", true, c.pitch, c.pan, c.gain);
        ASSERT_NE(handle, 0u);
        Levels levels = levelsFromNow();
        EXPECT_NEAR(levels.left, c.left, 60);
        EXPECT_NEAR(levels.right, c.right, 60);
        // A silent left channel has no sign changes to count.
        if (c.left > 0) {
            EXPECT_NEAR(levels.crossings, c.crossings, 6);
        }
        m_audio->stopEffect(handle);
        EXPECT_EQ(levelsFromNow().left + levelsFromNow().right, 0) << "stopped";
    }
}

TEST_F(AudioEngineTest, AStaleHandleStopsNothing) {
    // The first effect is stopped before the second starts, so its channel is free to be used
    // again. Only the handle then tells the old effect from the new one.
    unsigned first = m_audio->playEffect("sounds/effect.wav", true);
    m_audio->stopEffect(first);
    unsigned second = m_audio->playEffect("sounds/effect.wav", true);
    ASSERT_NE(second, 0u);
    EXPECT_NE(second, first) << "the same channel gets a new handle";
    m_audio->stopEffect(first);
    EXPECT_EQ(levelsFromNow().left, 6000) << "the newer effect still plays";
    m_audio->stopEffect(second);
    EXPECT_EQ(levelsFromNow().left, 0);
}

TEST_F(AudioEngineTest, MissingOrBrokenFilesLogOnceAndPlayNothing) {
    // Two ways to be broken: a file that starts like a WAV but has no valid chunks, and an MP3 of
    // one repeated byte. The missing file is the third case.
    m_dir.write("common/sounds/broken.wav", "RIFF not really a wave file");
    m_dir.write("common/sounds/broken.mp3", std::string(4000, '\x07'));
    testsupport::LogCapture log;
    for (const char* name : {"sounds/missing.wav", "sounds/broken.wav", "sounds/broken.mp3"}) {
        SCOPED_TRACE(name);
        // Makes the count below apply to this file alone.
        log.clear();
        m_audio->preloadEffect(name);
        EXPECT_EQ(m_audio->playEffect(name), 0u);
        EXPECT_EQ(m_audio->playEffect(name, true), 0u);
        m_audio->preloadBackgroundMusic(name);
        m_audio->playBackgroundMusic(name, true);
        EXPECT_FALSE(m_audio->isBackgroundMusicPlaying());
        // Drops the 7 characters of "sounds/", so a log line matches with or without the folder.
        // Five requests for the file, as effect and as music, must leave one such line.
        std::string shortName = std::string(name).substr(7);
        EXPECT_EQ(log.countContaining({shortName}), 1u)
            << "one line for the file, however often it is asked for";
        EXPECT_EQ(levelsFromNow().left, 0);
    }
    EXPECT_EQ(m_audio->playEffect(nullptr), 0u);
    EXPECT_EQ(m_audio->playEffect(""), 0u);
}

// An effect is a second or two. A far larger file in its place (a whole minute of sound, or
// a gibibyte that is mostly nothing) is refused before it is read, with one line naming it,
// instead of costing its size in memory and seconds of start-up; the game's effects play.
TEST_F(AudioEngineTest, AnEffectFileFarLargerThanAnEffectIsRefusedUnread) {
    // Thirty seconds of stereo are 30 * 44100 * 4 = 5292000 bytes of samples, above the limit of
    // 4194304.
    m_dir.write("common/sounds/minute.wav", squareWav(6000, 30.0, 50));
    const std::string huge = m_dir.write("common/sounds/huge.wav", squareWav(6000, 0.1, 50));
    // The header still describes 0.1 s of sound, so only the file's size on disk reveals it as too
    // large.
    std::filesystem::resize_file(huge, 1ULL << 30);  // sparse: no disk is spent on it
    testsupport::LogCapture log;
    for (const char* name : {"sounds/minute.wav", "sounds/huge.wav"}) {
        SCOPED_TRACE(name);
        m_audio->preloadEffect(name);
        EXPECT_EQ(m_audio->playEffect(name), 0u);
        EXPECT_EQ(log.countContaining({name, "is larger than 4194304 bytes"}), 1u);
    }
    // A refusal must not affect other files: this effect has about 53 kB and plays at full level.
    const unsigned handle = m_audio->playEffect("sounds/effect.wav", true);
    EXPECT_NE(handle, 0u);
    EXPECT_EQ(levelsFromNow().left, 6000);
    m_audio->stopEffect(handle);
}

TEST(AudioEngineWithoutDevice, EveryCallWorksAndIsSilent) {
    testsupport::TempDir dir;
    dir.write("effect.wav", squareWav(6000, 0.1, 50));
    engine::FileUtils::getInstance()->setResourceRoot(dir.path());
    // Two ways to have no device: a driver that makes no sound, and a name SDL does not know.
    // Calls must behave the same for both.
    for (const char* driver : {"dummy", "no-such-driver"}) {
        SCOPED_TRACE(driver);
        setenv("SDL_AUDIODRIVER", driver, 1);
        testsupport::LogCapture log;
        AudioEngine* audio = AudioEngine::getInstance();
        EXPECT_FALSE(audio->hasDevice());
        if (std::string(driver) == "dummy") {
            EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "nobody would hear it: no audio thread";
        }
        audio->preloadEffect("effect.wav");
        audio->preloadBackgroundMusic("effect.wav");
        audio->playBackgroundMusic("effect.wav", true);
        audio->pauseBackgroundMusic();
        audio->resumeBackgroundMusic();
        audio->setBackgroundMusicVolume(0.25f);
        // The volume is remembered even with no mixer to apply it to.
        EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.25f);
        // The handle goes straight back to stopEffect(), whatever playEffect() returned without a
        // device.
        audio->stopEffect(audio->playEffect("effect.wav", true, 1.5f, 0.5f, 0.5f));
        audio->stopBackgroundMusic(true);
        EXPECT_FALSE(audio->isBackgroundMusicPlaying());
        audio->playEffect("missing.wav");
        EXPECT_EQ(log.countContaining({"missing.wav"}), 1u)
            << "a missing file is reported even when silent";
        // The next round needs a new engine, since this one has already settled on its driver.
        AudioEngine::end();
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::FileUtils::getInstance()->setResourceRoot("");
}

// Silence is the host's setting for a headless run, no environment variable of its own; a
// driver the caller chooses in the environment (SDL's disk driver, to hear a game) wins.
TEST(SilentAudioEngine, OpensNoDeviceUnlessTheEnvironmentChoosesADriver) {
    testsupport::TempDir dir;
    // Set before getInstance(), and with no driver in the environment, so that silence alone
    // decides here.
    AudioEngine::setSilent(true);
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_FALSE(AudioEngine::getInstance()->hasDevice());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "nobody would hear it: no audio thread";
    AudioEngine::end();
    // Silence is still on: the setting outlives end(), and only the driver named here makes the
    // new engine open a device.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", dir.file("output.raw").c_str(), 1);
    EXPECT_TRUE(AudioEngine::getInstance()->hasDevice()) << "the caller's driver wins";
    AudioEngine::end();
    // The setting belongs to the class, not to an instance, so it must be undone for the tests
    // that follow.
    AudioEngine::setSilent(false);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
