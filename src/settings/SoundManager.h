#pragma once

#include <map>
#include <string>

/// The game's one owner of sound: effect and music ids mapped to files, all preloaded at
/// creation, played through engine::AudioEngine and gated by the music and sound switches,
/// which persist as "music-status" and "sound-status". Main thread only.
class SoundManager {
public:
    /// The game's sounds by id. Effects and music are numbered apart, so the button effect
    /// and the music share 1001.
    static constexpr int kButtonEffect = 1001;
    static constexpr int kLandingEffect = 1002;
    static constexpr int kJumpEffect = 1003;
    static constexpr int kMainMusic = 1001;

    /// The one instance, built (tables, preloads, stored switches) on the first call.
    static SoundManager* getInstance();

    /// Reads both switches from the settings store and stores them back; starts no music.
    void loadDefaultValue();
    /// Registers effect `id` (an id already present keeps its path) and preloads `path`.
    void addSound(int id, std::string path);
    /// Registers music `id` (an id already present keeps its path) and preloads `path`.
    void addMusic(int id, std::string path);

    /// Plays effect `id` once (an id never registered plays nothing); returns `id`, or 0 when
    /// sound is off.
    int playSound(int id);
    /// Stops a playing effect by the engine's handle (only while sound is on).
    void stopSound(unsigned int handle);

    /// Starts music `id`, looping, when music is on.
    void playBackgroundMusic(int id);
    /// Resumes paused music when music is on.
    void resumeBackgroundMusic();
    /// Pauses the music whatever the switch says.
    void pauseBackgroundMusic();
    /// Pauses the music only when music is on.
    void forcePauseBackgroundMusic();
    /// Stops the music and frees its data, whatever the switch says.
    void stopBackgroundMusic();

    /// Sets and stores the sound switch; effects already playing go on.
    void setSoundOn(bool on);
    /// Sets and stores the music switch; with `apply`, also starts or stops music `musicId`.
    void setMusicOn(bool on, int musicId, bool apply);

    /// The sound switch.
    bool isSoundOn() const;
    /// The music switch.
    bool isMusicOn() const;

    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

private:
    SoundManager();
    ~SoundManager() = default;

    bool m_musicOn;
    bool m_soundOn;
    std::map<int, std::string> m_effects;
    std::map<int, std::string> m_musics;
};
