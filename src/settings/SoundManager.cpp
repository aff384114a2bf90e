/*
 * Turns sound requests into engine calls, with two id-to-path tables and two on/off switches as
 * its whole state. Construction fills the tables and preloads the files before it reads the stored
 * switches. A play request passes its switch first, then the table lookup, and only then reaches
 * the engine. Both setters change the field and write it through DBHelper in the same call, so a
 * new choice is stored at once.
 */
#include "settings/SoundManager.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "settings/DBHelper.h"

namespace {

constexpr const char* kMusicKey = "music-status";
constexpr const char* kSoundKey = "sound-status";

engine::AudioEngine* audio() {
    return engine::AudioEngine::getInstance();
}

// An id nobody registered has no file; the engine would only fail to open an empty name,
// so the request is dropped here with one line that names the id.
const std::string* findPath(const std::map<int, std::string>& table, int id, const char* kind) {
    const auto it = table.find(id);
    if (it == table.end() || it->second.empty()) {
        engine::logWarning("SoundManager: no %s registered under id %d", kind, id);
        return nullptr;
    }
    // Points into the map's own node, which stays valid because entries are added but never erased
    // or replaced.
    return &it->second;
}

}  // namespace

SoundManager* SoundManager::getInstance() {
    static SoundManager instance;
    return &instance;
}

SoundManager::SoundManager() : m_musicOn(true), m_soundOn(true) {
    addSound(kButtonEffect, "sounds/normal_button.mp3");
    addSound(kLandingEffect, "sounds/cutting.wav");
    addSound(kJumpEffect, "sounds/egg.mp3");
    addMusic(kMainMusic, "sounds/main_game_bg.mp3");
    audio()->setBackgroundMusicVolume(0.5f);
    loadDefaultValue();
}

void SoundManager::loadDefaultValue() {
    // Storing the switches straight back means both keys exist after the first launch.
    setMusicOn(DBHelper::getBool(kMusicKey, true), kMainMusic, false);
    setSoundOn(DBHelper::getBool(kSoundKey, true));
}

void SoundManager::addSound(int id, std::string path) {
    // Copied, not moved, because the preload below still reads path.
    m_effects.emplace(id, path);
    audio()->preloadEffect(path.c_str());
}

void SoundManager::addMusic(int id, std::string path) {
    m_musics.emplace(id, path);
    audio()->preloadBackgroundMusic(path.c_str());
}

int SoundManager::playSound(int id) {
    // The switch is tested before the lookup, so with sound off an unregistered id returns 0
    // without a warning.
    if (!m_soundOn) {
        return 0;
    }
    if (const std::string* path = findPath(m_effects, id, "effect")) {
        audio()->playEffect(path->c_str(), false, 1.0f, 0.0f, 1.0f);
    }
    return id;
}

void SoundManager::stopSound(unsigned int handle) {
    if (m_soundOn) {
        audio()->stopEffect(handle);
    }
}

void SoundManager::playBackgroundMusic(int id) {
    if (!m_musicOn) {
        return;
    }
    if (const std::string* path = findPath(m_musics, id, "music")) {
        audio()->playBackgroundMusic(path->c_str(), true);
    }
}

void SoundManager::resumeBackgroundMusic() {
    if (m_musicOn) {
        audio()->resumeBackgroundMusic();
    }
}

void SoundManager::pauseBackgroundMusic() {
    audio()->pauseBackgroundMusic();
}

void SoundManager::forcePauseBackgroundMusic() {
    if (m_musicOn) {
        audio()->pauseBackgroundMusic();
    }
}

void SoundManager::stopBackgroundMusic() {
    // No switch test here: setMusicOn() clears m_musicOn before calling this, so a test would
    // leave the music running.
    audio()->stopBackgroundMusic(true);
}

void SoundManager::setSoundOn(bool on) {
    m_soundOn = on;
    DBHelper::saveBool(kSoundKey, on);
}

void SoundManager::setMusicOn(bool on, int musicId, bool apply) {
    m_musicOn = on;
    DBHelper::saveBool(kMusicKey, on);
    // m_musicOn must already hold the new value, since playBackgroundMusic() tests it and would
    // return at once on a stale false. With apply false, as at launch, neither branch runs.
    if (on && apply) {
        playBackgroundMusic(musicId);
    } else if (!on && apply) {
        stopBackgroundMusic();
    }
}

bool SoundManager::isSoundOn() const {
    return m_soundOn;
}

bool SoundManager::isMusicOn() const {
    return m_musicOn;
}
