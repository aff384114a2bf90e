#pragma once

#include <string>

/// The names of the files the game makes in its data folder, so that --reset-data removes
/// those and nothing else: the settings store with its journals (and stores moved aside as
/// damaged), the window's place, the leaderboard stand-in's file with its lock, the caches
/// (avatar pictures,
/// share screenshots, the kit demo's pictures), the score cards saved where no pictures
/// folder was found, the temporary files of their writes, the folder's marker and its
/// write probe.
class GameFiles {
public:
    GameFiles() = delete;

    /// True when `name` (a file name, no folder) is one the game makes.
    static bool isGamesFile(const std::string& name);
};
