/*
 * Drives the process-wide SoundManager against a real mixer and asks AudioProbe which effect
 * length is playing and whether music is audible. SoundsEnvironment routes audio to disk and
 * writes the tones before the tests run; each test then gets a fresh settings store, and
 * managerWith() brings the manager to a known state by storing both switches and loading them. The
 * two first-creation tests need a process in which no manager has been built, so they run in
 * death-test children and report through the exit code.
 */
#include "settings/SoundManager.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "settings/AudioProbe.h"
#include "settings/DBHelper.h"
#include "settings/TempStore.h"
#include "support/Emulation.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

// One folder of sounds for the whole program, and the disk audio device, both set up before
// anything touches the audio engine.
class SoundsEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isReady());
        // SDL looks at these environment variables when it starts its audio, so they are set
        // before anything can open the device.
        AudioProbe::useDiskDevice(m_folder.getDirectory());
        // A fatal failure during global set-up makes GoogleTest run no tests, so a missing sox
        // gives this one message and not a row of unrelated failures.
        ASSERT_TRUE(AudioProbe::writeGameSounds(m_folder.getDirectory()))
            << "sox could not make the test sounds";
        engine::FileUtils::getInstance()->setResourceRoot(m_folder.getDirectory());
    }

private:
    // Used for its folder, which holds the sounds. The fixture's own TempStore later points the
    // writable path elsewhere, but the resource root stays here.
    TempStore m_folder;
};

// Registering from a static initializer puts the environment in place before the tests are run.
// GoogleTest takes ownership of the object, so nothing here may delete it.
const ::testing::Environment* const kSounds =
    ::testing::AddGlobalTestEnvironment(new SoundsEnvironment);

class SoundManagerTest : public ::testing::Test {
protected:
    // The "threadsafe" style starts a death test's child by running the program again, environment
    // and SetUp() included. A plain fork would inherit a manager that an earlier test had already
    // built.
    void SetUp() override {
        ASSERT_TRUE(m_store->isReady());
        ::testing::GTEST_FLAG(death_test_style) = "threadsafe";
        engine::setLogSink([this](const std::string& line) { m_lines.push_back(line); });
    }

    // The audio engine and the manager outlive the fixture. An effect left on a channel would be
    // counted by the next test's isPlayingOnly(), and the sink must go before m_lines does.
    void TearDown() override {
        engine::setLogSink({});
        AudioProbe::haltEffects();
        engine::AudioEngine::getInstance()->stopBackgroundMusic(true);
    }

    /// The shared manager with both switches as `music` and `sound` say, and both stored.
    SoundManager* managerWith(bool music, bool sound) {
        DBHelper::saveBool("music-status", music);
        DBHelper::saveBool("sound-status", sound);
        // The manager keeps its switches from the test before, so getInstance() alone is not
        // enough: the values are stored first, then loadDefaultValue() takes them over. Music and
        // effects are stopped last, so that every caller starts in silence.
        SoundManager* manager = SoundManager::getInstance();
        manager->loadDefaultValue();
        manager->stopBackgroundMusic();
        AudioProbe::haltEffects();
        return manager;
    }

    bool logged(const std::string& part) const {
        for (const std::string& line : m_lines) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    /// Ends a death test's child process, which never comes back to the fixture: its store
    /// and folder go first, or every run would leave the folder behind.
    [[noreturn]] void exitChild(int code) {
        m_store.reset();
        std::exit(code);
    }

    // Optional so that exitChild() can destroy it early, since std::exit() does not run the
    // fixture's destructor. It is built in place because TempStore cannot be copied.
    std::optional<TempStore> m_store{std::in_place};
    std::vector<std::string> m_lines;
};

// The first getInstance() of a process builds the manager; each of these runs in a process
// of its own so that it really is the first.
int reportFailures(const std::vector<std::pair<bool, const char*>>& checks) {
    // A failed expectation in a child process would not reach the parent's results, so failures
    // are printed to stderr and counted. The count becomes the exit code: two failed checks make
    // the child exit with 2, and the parent's ExitedWithCode(0) then fails.
    int failures = 0;
    for (const auto& [ok, what] : checks) {
        if (!ok) {
            std::fprintf(stderr, "check failed: %s\n", what);
            ++failures;
        }
    }
    return failures;
}

int firstCreationOnAFreshInstall() {
    // The checks below read the keys with false as the default, so a switch that creation did not
    // store is reported as a failure.
    SoundManager* manager = SoundManager::getInstance();
    return reportFailures({
        {manager->isMusicOn(), "music switch on"},
        {manager->isSoundOn(), "sound switch on"},
        {DBHelper::getBool("music-status", false), "\"music-status\" stored as true"},
        {DBHelper::getBool("sound-status", false), "\"sound-status\" stored as true"},
        {!AudioProbe::isMusicAudible(), "creation starts no music"},
        {engine::AudioEngine::getInstance()->getBackgroundMusicVolume() == 0.5f,
         "music volume 0.5"},
    });
}

int firstCreationWithMusicStoredOff() {
    // Must come before the first getInstance(), since creation is what picks up the stored switch.
    DBHelper::saveBool("music-status", false);
    SoundManager* manager = SoundManager::getInstance();
    // Kept in a variable because setMusicOn() below turns the switch on again before the checks
    // are made; silentWhileOff is taken early for the same reason.
    const bool offAfterCreation = !manager->isMusicOn();
    manager->playBackgroundMusic(1001);
    const bool silentWhileOff = !AudioProbe::isMusicAudible();
    manager->setMusicOn(true, 1001, true);
    return reportFailures({
        {offAfterCreation, "music switch off after creation"},
        {manager->isSoundOn(), "sound switch on"},
        {DBHelper::getBool("sound-status", false), "\"sound-status\" written"},
        {silentWhileOff, "playBackgroundMusic is silent while music is off"},
        {AudioProbe::isMusicAudible(), "switching music on starts it at once"},
        {DBHelper::getBool("music-status", false), "\"music-status\" stored as true"},
    });
}

TEST_F(SoundManagerTest, FirstCreationOnAFreshInstallStoresBothSwitchesOn) {
    if (testsupport::testEmulator()) {
        GTEST_SKIP() << "a fresh process comes from re-running this program, which its emulator "
                        "cannot start";
    }
    // The argument is evaluated first, so the checks are finished before exitChild() removes the
    // store they read.
    EXPECT_EXIT(exitChild(firstCreationOnAFreshInstall()), ::testing::ExitedWithCode(0), "");
}

TEST_F(SoundManagerTest, FirstCreationWithMusicStoredOffKeepsTheMusicSilent) {
    if (testsupport::testEmulator()) {
        GTEST_SKIP() << "a fresh process comes from re-running this program, which its emulator "
                        "cannot start";
    }
    EXPECT_EXIT(exitChild(firstCreationWithMusicStoredOff()), ::testing::ExitedWithCode(0), "");
}

TEST_F(SoundManagerTest, EffectsPlayTheirOwnFileOnlyWhileSoundIsOn) {
    const struct {
        int id;
        float seconds;
    } effects[] = {
        {1001, AudioProbe::kClickSeconds},
        {1002, AudioProbe::kLandingSeconds},
        {1003, AudioProbe::kJumpSeconds},
    };
    SoundManager* manager = managerWith(true, true);
    // The length identifies the file: 1001 must show one busy channel of about 1.0 s, 1002 of 1.5
    // s and 1003 of 2.0 s. Each effect is halted before the next, or two channels would be busy
    // and isPlayingOnly() would be false.
    for (const auto& e : effects) {
        EXPECT_EQ(manager->playSound(e.id), e.id);
        EXPECT_TRUE(AudioProbe::isPlayingOnly(e.seconds)) << "effect " << e.id;
        AudioProbe::haltEffects();
    }

    manager->setSoundOn(false);
    EXPECT_FALSE(DBHelper::getBool("sound-status", true));
    for (const auto& e : effects) {
        // 0 is the answer while sound is off; while it is on, playSound() gives back the id.
        EXPECT_EQ(manager->playSound(e.id), 0);
    }
    EXPECT_TRUE(AudioProbe::playingEffects().empty());
}

TEST_F(SoundManagerTest, SwitchingSoundOffLetsAPlayingEffectFinish) {
    SoundManager* manager = managerWith(true, true);
    manager->playSound(1003);
    manager->setSoundOn(false);
    // The jump tone lasts two seconds, so it is still running at this point unless the switch cut
    // it off.
    EXPECT_TRUE(AudioProbe::isPlayingOnly(AudioProbe::kJumpSeconds));
}

TEST_F(SoundManagerTest, AnUnregisteredEffectPlaysNothingAndIsLogged) {
    SoundManager* manager = managerWith(true, true);
    // The returned id tells only that sound is on, not that a file was found; the log line is the
    // sign of the unknown id.
    EXPECT_EQ(manager->playSound(4242), 4242);
    EXPECT_TRUE(AudioProbe::playingEffects().empty());
    EXPECT_TRUE(logged("4242"));
}

TEST_F(SoundManagerTest, AddSoundKeepsTheFirstPathButPreloadsTheNewFile) {
    SoundManager* manager = managerWith(true, true);
    manager->addSound(1001, "sounds/not_there.wav");
    EXPECT_TRUE(logged("sounds/not_there.wav")) << "the new file was not even tried";
    manager->playSound(1001);
    EXPECT_TRUE(AudioProbe::isPlayingOnly(AudioProbe::kClickSeconds));
}

TEST_F(SoundManagerTest, MusicFollowsTheSwitchOnlyWhenAskedToApplyIt) {
    SoundManager* manager = managerWith(true, true);
    manager->playBackgroundMusic(1001);
    ASSERT_TRUE(AudioProbe::isMusicAudible());

    // The last argument decides whether the change reaches the music now. With false, only the
    // switch and its stored value change.
    manager->setMusicOn(false, 1001, false);
    EXPECT_FALSE(DBHelper::getBool("music-status", true));
    EXPECT_TRUE(AudioProbe::isMusicAudible()) << "without apply the music goes on";

    manager->setMusicOn(false, 1001, true);
    EXPECT_FALSE(AudioProbe::isMusicAudible());
    manager->playBackgroundMusic(1001);
    EXPECT_FALSE(AudioProbe::isMusicAudible()) << "gated while off";

    manager->setMusicOn(true, 1001, false);
    EXPECT_TRUE(DBHelper::getBool("music-status", false));
    EXPECT_FALSE(AudioProbe::isMusicAudible()) << "without apply nothing starts";
    manager->setMusicOn(true, 1001, true);
    EXPECT_TRUE(AudioProbe::isMusicAudible());
}

TEST_F(SoundManagerTest, PauseAndResumeRespectTheMusicSwitch) {
    SoundManager* manager = managerWith(true, true);
    manager->playBackgroundMusic(1001);
    manager->pauseBackgroundMusic();
    EXPECT_FALSE(AudioProbe::isMusicAudible());
    manager->resumeBackgroundMusic();
    EXPECT_TRUE(AudioProbe::isMusicAudible());

    // Switched off (without stopping), the music may still be paused but never resumed.
    manager->setMusicOn(false, 1001, false);
    // Tried while the music still plays; after a pause, a call that does nothing would look the
    // same as one that works.
    manager->forcePauseBackgroundMusic();
    EXPECT_TRUE(AudioProbe::isMusicAudible()) << "forcePause does nothing while off";
    manager->pauseBackgroundMusic();
    EXPECT_FALSE(AudioProbe::isMusicAudible());
    manager->resumeBackgroundMusic();
    EXPECT_FALSE(AudioProbe::isMusicAudible()) << "resume does nothing while off";

    // The music is still paused here and apply is false, so it is the resume below that makes it
    // audible again.
    manager->setMusicOn(true, 1001, false);
    manager->forcePauseBackgroundMusic();
    manager->resumeBackgroundMusic();
    EXPECT_TRUE(AudioProbe::isMusicAudible());
    manager->stopBackgroundMusic();
    // Asks the engine, because isMusicAudible() is also false for music that is merely paused.
    EXPECT_FALSE(engine::AudioEngine::getInstance()->isBackgroundMusicPlaying());
}

TEST_F(SoundManagerTest, LoadDefaultValueAppliesTheStoredSwitchesWithoutStartingMusic) {
    const struct {
        bool music;
        // The two mixed cases would expose a manager that swaps the keys; equal pairs alone would
        // not.
        bool sound;
    } cases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
    for (const auto& c : cases) {
        DBHelper::saveBool("music-status", c.music);
        DBHelper::saveBool("sound-status", c.sound);
        SoundManager* manager = SoundManager::getInstance();
        manager->loadDefaultValue();
        EXPECT_EQ(manager->isMusicOn(), c.music);
        EXPECT_EQ(manager->isSoundOn(), c.sound);
        EXPECT_FALSE(AudioProbe::isMusicAudible());
    }
}

}  // namespace
