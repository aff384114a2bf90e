#pragma once

#include <string>
#include <vector>

/// What the game needs in its asset folder: the font and the four sounds under "common",
/// and every picture in each profile folder and at the root (the set used when no profile
/// serves the screen), with each folder's list of what its pictures measure.
class AssetCheck {
public:
    /// Paths under `root` (relative, with '/') that are missing; empty when the folder is whole.
    static std::vector<std::string> findMissing(const std::string& root);

    /// One line for the person who started the program, naming what is missing.
    static std::string describe(const std::string& root, const std::vector<std::string>& missing);
};
