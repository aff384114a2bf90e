#include "host/GameHost.h"

#include "engine/director/Director.h"
#include "engine/plugin/AdsAdmob.h"
#include "host/AutoPlayer.h"
#include "host/PauseOverlay.h"
#include "host/ShownGame.h"
#include "launch/AppEntry.h"
#include "launch/GameApplication.h"
#include "platform/LocalTime.h"
#include "platform/Random.h"
#include "screens/ScoreCard.h"
#include "sdk/gpg/StandInScript.h"
#include "services/AndroidMain.h"
#include "settings/DBHelper.h"

#include <chrono>

namespace {

// The store's keys, as the game names them.
constexpr const char* kBestKey = "best-score";
constexpr const char* kMusicKey = "music-status";
constexpr const char* kSoundKey = "sound-status";

void pinLocalHour(int hour) {
    platform::setLocalHourSource([hour] { return hour; });
}

}  // namespace

GameHost::GameHost(const Settings& settings) : m_settings(settings) {
    if (m_settings.seed) {
        platform::seedRandom(*m_settings.seed);
    }
    engine::plugin::AdsAdmob::setPlaceholderBanner(m_settings.adPlaceholder);
    if (m_settings.picturesFolder) {
        ScoreCard::setFolderFinder(m_settings.picturesFolder);
    }
    if (m_settings.handScoreCardOver) {
        ScoreCard::setHandOver(m_settings.handScoreCardOver);
    }
    if (m_settings.autoplay) {
        m_bot = std::make_unique<AutoPlayer>();
    }
}

GameHost::~GameHost() {
    stop();
}

engine::Application* GameHost::start() {
    engine::Application* application = brimbleCreateApplication();
    if (!m_started) {
        m_started = true;
        if (m_settings.headless) {
            // Fixed steps outrun any real delay; the sign-in answers at once instead, and the
            // second frame waits for it, so a headless run repeats exactly.
            gpg::StandInScript::setSignInDelay(std::chrono::milliseconds(0));
        }
        // What the Android activity's creation does before the launch: the Play Games
        // services, so the home screen's sign-in and the scores have somewhere to go.
        AndroidMain::onStartWithoutActivity();
    }
    return application;
}

void GameHost::beforeFrame(unsigned int frame) {
    engine::Director* director = engine::Director::getInstance();
    if (frame == 1) {
        // Made once the first frame is up: its letters would hold that frame back by several
        // milliseconds. A game already stopped shows its still again, with it.
        director->setStoppedOverlay(pause_overlay::create());
        if (!m_settings.headless && !director->isAnimating()) {
            director->drawStill();
        }
    }
    if (m_bot) {
        m_bot->beforeFrame();
    }
    if (frame == 1 && m_settings.headless && m_started) {
        AndroidMain::waitForServices();  // the home screen asked for the sign-in in frame 0
    }
}

GameHost::State GameHost::describe() {
    return shown_game::describe();
}

void GameHost::stop() {
    if (m_started) {
        m_started = false;
        AndroidMain::onStopWithoutActivity();
    }
}

std::vector<engine::HostKey> GameHost::withGameKeys(std::vector<engine::HostKey> table) {
    // Escape (the back key) is free during a game: the phone's game leaves it alone there.
    table.push_back(
        {engine::KeyCode::Back, 0, engine::HostAction::TogglePause, &shown_game::isInPlay});
    return table;
}

std::vector<std::string> GameHost::pictureFoldersFor(const engine::Size& frame) {
    return GameApplication::searchPathsFor(frame);
}

GameHost::Start GameHost::captureStart() {
    Start start;
    start.hour = platform::localHour();
    pinLocalHour(*start.hour);
    // The defaults are the game's own for a store that holds nothing yet.
    start.best = DBHelper::getInt(kBestKey, 0);
    start.music = DBHelper::getBool(kMusicKey, true);
    start.sound = DBHelper::getBool(kSoundKey, true);
    return start;
}

void GameHost::restoreStart(const Start& start) {
    if (start.best) {
        DBHelper::saveInt(kBestKey, *start.best);
    }
    if (start.music) {
        DBHelper::saveBool(kMusicKey, *start.music);
    }
    if (start.sound) {
        DBHelper::saveBool(kSoundKey, *start.sound);
    }
    if (start.hour) {
        pinLocalHour(*start.hour);
    }
}
