#pragma once

#include "engine/base/Log.h"
#include "engine/plugin/PluginManager.h"
#include "engine/plugin/ProtocolAds.h"
#include "screens/Stage.h"
#include "services/AdmobHelper.h"
#include "settings/AudioProbe.h"
#include "settings/SoundManager.h"
#include "settings/TempStore.h"
#include "shell/GameParams.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

/// Stands in for the ads plug-in and writes down every request the game makes of it. It
/// never answers, so the game's helper never marks a banner as shown and every request
/// reaches it.
class RecordingAds : public engine::plugin::ProtocolAds {
public:
    static std::vector<std::string>& requests() {
        static std::vector<std::string> list;
        return list;
    }

    std::string getPluginName() const override { return "AdsAdmob"; }
    std::string getPluginVersion() const override { return "test"; }
    void configDeveloperInfo(const engine::plugin::AdsInfo& /*info*/) override {}
    void showAds(const engine::plugin::AdsInfo& /*info*/, int position) override {
        requests().push_back("show " + std::to_string(position));
    }
    void hideAds(const engine::plugin::AdsInfo& /*info*/) override { requests().push_back("hide"); }
    void spendPoints(int /*points*/) override {}
};

/// The sounds of the game, made once per test program; audio goes to SDL's disk driver.
/// Register it with ::testing::AddGlobalTestEnvironment before anything plays.
class GameSoundsEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isReady());
        AudioProbe::useDiskDevice(m_folder.getDirectory());
        ASSERT_TRUE(AudioProbe::writeGameSounds(m_folder.getDirectory()))
            << "sox could not make the test sounds";
        s_soundRoot = m_folder.getDirectory();
    }

    static const std::string& getSoundRoot() { return s_soundRoot; }

private:
    TempStore m_folder;
    static inline std::string s_soundRoot;
};

/// A headless iphone6-like device (750 × 1334 pixels, design 375 × 667) with every picture
/// the screens name, the game's font and sounds, a fresh settings store, the layout values
/// of that profile, the recording ads plug-in and the log captured.
class ScreenWorld : public ::testing::Test {
protected:
    struct Picture {
        const char* name;
        int width;
        int height;
    };

    void SetUp() override {
        ASSERT_TRUE(m_stage.isReady());
        ASSERT_FALSE(GameSoundsEnvironment::getSoundRoot().empty());
        engine::FileUtils::getInstance()->setSearchPaths({GameSoundsEnvironment::getSoundRoot()});
        for (const Picture& p : pictures()) {
            ASSERT_TRUE(m_stage.writePicture(p.name, p.width, p.height)) << p.name;
        }
        ASSERT_TRUE(m_stage.installFont());

        GameParams* params = GameParams::getInstance();
        params->initCommon();
        params->initIphone6();

        engine::plugin::PluginManager* plugins = engine::plugin::PluginManager::getInstance();
        plugins->unloadPlugin("AdsAdmob");
        plugins->registerPlugin("AdsAdmob", [] { return std::make_unique<RecordingAds>(); });
        AdmobHelper::getInstance()->initialize("test-unit");
        AdmobHelper::getInstance()->setAdShowed(false);
        RecordingAds::requests().clear();

        // The manager outlives a test; it takes this test's fresh store (both switches on).
        SoundManager::getInstance()->loadDefaultValue();
        // Play Games reports from a thread of its own, so the lines are guarded.
        engine::setLogSink([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(m_linesMutex);
            m_lines.push_back(line);
        });
    }

    void TearDown() override {
        engine::setLogSink({});
        AudioProbe::haltEffects();
        SoundManager::getInstance()->stopBackgroundMusic();
    }

    static const std::vector<Picture>& pictures() {
        static const std::vector<Picture> list = {
            {"bg_1.png", 375, 667},     {"bg_2.png", 375, 667},     {"bg_3.png", 375, 667},
            {"cloud_1.png", 80, 40},    {"cloud_2.png", 90, 44},    {"cloud_3.png", 70, 36},
            {"logo.png", 250, 120},     {"play.png", 120, 110},     {"music.png", 50, 40},
            {"sound.png", 50, 40},      {"rate.png", 60, 45},       {"nest.png", 100, 50},
            {"egg.png", 40, 50},        {"over_bg.png", 375, 667},  {"over_box.png", 300, 160},
            {"over_text.png", 240, 50}, {"replay.png", 110, 100},   {"leaderboard.png", 70, 60},
            {"share.png", 72, 62},      {"home.png", 68, 58},       {"egg_default.png", 40, 50},
            {"egg_bronze.png", 40, 50}, {"egg_silver.png", 40, 50}, {"egg_gold.png", 40, 50},
            {"switch_off.png", 50, 40},
        };
        return list;
    }

    /// How many captured log lines contain `part`.
    int countLines(const std::string& part) const {
        std::lock_guard<std::mutex> lock(m_linesMutex);
        int count = 0;
        for (const std::string& line : m_lines) {
            if (line.find(part) != std::string::npos) {
                ++count;
            }
        }
        return count;
    }

    /// Every captured line so far.
    std::vector<std::string> getLines() const {
        std::lock_guard<std::mutex> lock(m_linesMutex);
        return m_lines;
    }

    void clearLines() {
        std::lock_guard<std::mutex> lock(m_linesMutex);
        m_lines.clear();
    }

    /// The ads requests made since the last call.
    std::vector<std::string> takeAdRequests() {
        std::vector<std::string> taken;
        taken.swap(RecordingAds::requests());
        return taken;
    }

    Stage m_stage{engine::Size(750, 1334), engine::Size(375, 667)};
    mutable std::mutex m_linesMutex;
    std::vector<std::string> m_lines;
};
