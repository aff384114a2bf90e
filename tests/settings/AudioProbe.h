#pragma once

#include "engine/audio/AudioEngine.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

#include <SDL_mixer.h>
#include <stdlib.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

/// Real sound for tests: SDL's "disk" audio driver (the mix goes to a file in `folder`)
/// instead of the silent dummy device, and the game's four sound files made with sox, each
/// of its own length so the mixer's channels tell which one plays. Call before the first
/// use of engine::AudioEngine in the process.
class AudioProbe {
public:
    /// Lengths in seconds of the sounds written by writeGameSounds().
    static constexpr float kClickSeconds = 1.0f;
    static constexpr float kLandingSeconds = 1.5f;
    static constexpr float kJumpSeconds = 2.0f;
    static constexpr float kMusicSeconds = 3.0f;

    /// Routes audio to a file in `folder`.
    static void useDiskDevice(const std::string& folder) {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", (folder + "/mix.raw").c_str(), 1);
    }

    /// Writes sounds/normal_button.mp3, sounds/cutting.wav, sounds/egg.mp3 and
    /// sounds/main_game_bg.mp3 under `resourceRoot`. False if sox fails.
    static bool writeGameSounds(const std::string& resourceRoot) {
        std::filesystem::create_directories(resourceRoot + "/sounds");
        return writeTone(resourceRoot + "/sounds/normal_button.mp3", kClickSeconds, 880) &&
               writeTone(resourceRoot + "/sounds/cutting.wav", kLandingSeconds, 330) &&
               writeTone(resourceRoot + "/sounds/egg.mp3", kJumpSeconds, 550) &&
               writeTone(resourceRoot + "/sounds/main_game_bg.mp3", kMusicSeconds, 220);
    }

    /// A sine tone of `seconds` at `hertz`, in the format the file name's extension says.
    static bool writeTone(const std::string& path, float seconds, int hertz) {
        testsupport::TempDir scratch;
        testsupport::Launch sox;
        sox.program = "sox";
        sox.arguments = {"-q",
                         "-n",
                         "-r",
                         "22050",
                         "-c",
                         "1",
                         path,
                         "synth",
                         std::to_string(seconds),
                         "sine",
                         std::to_string(hertz),
                         "vol",
                         "0.5"};
        return testsupport::run(sox, scratch, "sox").status == 0 && std::filesystem::exists(path);
    }

    /// Lengths in seconds of the effects playing now, one entry per busy channel.
    static std::vector<float> playingEffects() {
        std::vector<float> lengths;
        int frequency = 0;
        Uint16 format = 0;
        int channels = 0;
        if (Mix_QuerySpec(&frequency, &format, &channels) == 0) {
            return lengths;
        }
        const float bytesPerSecond =
            static_cast<float>(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
        const int count = Mix_AllocateChannels(-1);
        for (int channel = 0; channel < count; ++channel) {
            if (Mix_Playing(channel) != 0) {
                const Mix_Chunk* chunk = Mix_GetChunk(channel);
                lengths.push_back(chunk != nullptr ? chunk->alen / bytesPerSecond : 0.0f);
            }
        }
        return lengths;
    }

    /// True when exactly one effect plays and it lasts about `seconds`.
    static bool isPlayingOnly(float seconds) {
        const std::vector<float> lengths = playingEffects();
        // MP3 frames pad the end a little; the lengths are half a second apart.
        return lengths.size() == 1 && std::fabs(lengths[0] - seconds) < 0.2f;
    }

    /// Silences every effect, so the next check sees only what follows.
    static void haltEffects() {
        if (Mix_QuerySpec(nullptr, nullptr, nullptr) != 0) {
            Mix_HaltChannel(-1);
        }
    }

    /// True when music plays and is not paused.
    static bool isMusicAudible() { return Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0; }
};
