// The game layer's two effects, heard through SDL_mixer on the disk audio driver: a tap
// that starts a jump plays the jump, a landing plays the landing, and with the sound switch
// off neither is heard.

#include "engine/base/KeyCode.h"
#include "gameplay/EggSprite.h"
#include "gameplay/GameLayer.h"
#include "gameplay/GameScene.h"
#include "gameplay/GameWorld.h"
#include "gameplay/NestSprite.h"
#include "gameplay/User.h"
#include "platform/Random.h"
#include "settings/AudioProbe.h"
#include "settings/SoundManager.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

/// Sends the process's audio to a file, before anything opens the device.
class DiskAudio : public ::testing::Environment {
public:
    void SetUp() override {
        m_folder = std::make_unique<testsupport::TempDir>();
        ASSERT_FALSE(m_folder->path().empty());
        AudioProbe::useDiskDevice(m_folder->path());
    }
    void TearDown() override { m_folder.reset(); }

private:
    std::unique_ptr<testsupport::TempDir> m_folder;
};

const ::testing::Environment* const kDiskAudio = ::testing::AddGlobalTestEnvironment(new DiskAudio);

class GameSound : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        ASSERT_TRUE(AudioProbe::writeGameSounds(world.getResourceRoot()))
            << "sox could not make the test sounds";
        platform::seedRandom(11);
        SoundManager::getInstance()->setSoundOn(GetParam());
        GameScene* scene = GameScene::create();
        ASSERT_NE(scene, nullptr);
        world.getScene()->addChild(scene);
        game = scene->getGameLayer();
        ASSERT_NE(game, nullptr);
        world.step();
        // Nests held still, the one above right over the egg: the jump will land.
        game->stopAllNests();
        NestSprite* target = game->getNests()[1];
        target->setPosition(game->getEgg()->getPositionX(), target->getPositionY());
        AudioProbe::haltEffects();
    }

    void TearDown() override {
        AudioProbe::haltEffects();
        SoundManager::getInstance()->setSoundOn(true);
    }

    GameWorld world;
    GameLayer* game = nullptr;
};

TEST_P(GameSound, ATapPlaysTheJumpAndALandingPlaysTheLanding) {
    const bool soundOn = GetParam();
    const int scoreBefore = User::getInstance()->getScore();
    world.tap({187.5f, 300.0f});
    ASSERT_TRUE(game->getEgg()->getState() == EggState::Jumping) << "the tap starts a jump";
    if (soundOn) {
        EXPECT_TRUE(AudioProbe::isPlayingOnly(AudioProbe::kJumpSeconds));
    } else {
        EXPECT_TRUE(AudioProbe::playingEffects().empty());
    }
    AudioProbe::haltEffects();

    for (int frame = 0; frame < 240 && game->getEgg()->getState() != EggState::Landed; ++frame) {
        world.step();
    }
    ASSERT_TRUE(game->getEgg()->getState() == EggState::Landed)
        << "the egg lands in the nest above";
    EXPECT_EQ(User::getInstance()->getScore(), scoreBefore + 1);
    if (soundOn) {
        EXPECT_TRUE(AudioProbe::isPlayingOnly(AudioProbe::kLandingSeconds));
    } else {
        EXPECT_TRUE(AudioProbe::playingEffects().empty());
    }

    // A tap while the egg is in the air plays nothing and starts nothing.
    AudioProbe::haltEffects();
    world.tap({187.5f, 300.0f});
    world.step(2);
    AudioProbe::haltEffects();
    world.tap({187.5f, 300.0f});
    EXPECT_TRUE(AudioProbe::playingEffects().empty()) << "no jump sound while jumping";
}

// A jump key is a tap: the same jump, in the same frame, with the same sound, and nothing
// while the egg is in the air; a key that means no jump starts none.
TEST_P(GameSound, AJumpKeyPlaysTheJumpAsATapDoes) {
    const bool soundOn = GetParam();
    world.press(engine::KeyCode::Enter);
    EXPECT_EQ(game->getEgg()->getState(), EggState::Ready) << "Enter is no jump";
    EXPECT_TRUE(AudioProbe::playingEffects().empty());
    world.press(engine::KeyCode::Space);
    ASSERT_TRUE(game->getEgg()->getState() == EggState::Jumping) << "in the frame it was pressed";
    if (soundOn) {
        EXPECT_TRUE(AudioProbe::isPlayingOnly(AudioProbe::kJumpSeconds));
    } else {
        EXPECT_TRUE(AudioProbe::playingEffects().empty());
    }
    world.step(2);
    AudioProbe::haltEffects();
    for (const engine::KeyCode key :
         {engine::KeyCode::Space, engine::KeyCode::UpArrow, engine::KeyCode::ButtonA}) {
        world.press(key);
    }
    EXPECT_TRUE(AudioProbe::playingEffects().empty()) << "no jump sound while jumping";
}

INSTANTIATE_TEST_SUITE_P(SoundSwitch, GameSound, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "On" : "Off";
                         });

}  // namespace
