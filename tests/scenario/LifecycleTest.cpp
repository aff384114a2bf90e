/*
 * Sends the running game to the background and back, checking that the music and a cloud's drift
 * stop and then resume, the music only if its stored switch is on. The body runs once for each
 * switch setting, and the audio goes through a real mixer writing to disk.
 */
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "gameplay/CloudSprite.h"
#include "launch/AppEntry.h"
#include "launch/GameApplication.h"
#include "scenario/GameDriver.h"
#include "screens/HomeLayer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

/// SDL's disk driver stands in for a sound card, so the music's state is the mixer's own.
class DiskAudio {
public:
    DiskAudio() {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", m_directory.file("output.raw").c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "2", 1);
    }
    ~DiskAudio() {
        // Runs before m_directory is destroyed, so the mixer ends while the folder of its output
        // file still exists.
        engine::AudioEngine::end();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }

private:
    testsupport::TempDir m_directory;
};

CloudSprite* firstCloud(HomeLayer* home) {
    for (engine::Node* child : home->getChildren()) {
        if (auto* cloud = dynamic_cast<CloudSprite*>(child)) {
            return cloud;
        }
    }
    return nullptr;
}

class LifecycleTest : public ::testing::TestWithParam<bool> {};

INSTANTIATE_TEST_SUITE_P(MusicSwitch, LifecycleTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "MusicOn" : "MusicOff");
                         });

TEST_P(LifecycleTest, BackgroundFreezesAndSilencesForegroundResumesAsSwitched) {
    const bool musicOn = GetParam();
    // Must stand before the driver: the audio variables are set before the game starts, and the
    // mixer is ended only after the driver is gone.
    DiskAudio audio;
    GameDriver::Options options;
    options.storedMusic = musicOn;
    GameDriver driver(options);
    engine::AudioEngine* mixer = engine::AudioEngine::getInstance();
    // Without a device, the checks for silence could pass for the wrong reason.
    ASSERT_TRUE(mixer->hasDevice());
    driver.step(2);
    EXPECT_EQ(mixer->isBackgroundMusicPlaying(), musicOn) << "the home screen starts the music";

    CloudSprite* cloud = firstCloud(driver.getHome());
    ASSERT_NE(cloud, nullptr);
    GameApplication* application = brimbleCreateApplication();
    application->applicationDidEnterBackground();
    engine::Director* director = engine::Director::getInstance();
    EXPECT_FALSE(director->isAnimating());
    EXPECT_FALSE(mixer->isBackgroundMusicPlaying());
    const engine::Vec2 frozen = cloud->getPosition();
    driver.step(30);
    EXPECT_EQ(cloud->getPosition(), frozen) << "nothing moves in the background";

    application->applicationWillEnterForeground();
    EXPECT_TRUE(director->isAnimating());
    EXPECT_EQ(mixer->isBackgroundMusicPlaying(), musicOn);
    driver.step(30);
    EXPECT_LT(cloud->getPositionX(), frozen.x) << "the clouds drift on";
    // The 30 steps may average under half a unit each: from x = 200 the cloud must end between 185
    // and 200.
    EXPECT_GT(cloud->getPositionX(), frozen.x - 15) << "without a jump for the time away";
}

}  // namespace
