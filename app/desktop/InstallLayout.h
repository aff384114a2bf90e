#pragma once

#include <string>
#include <vector>

/// Where the desktop program finds its assets when it is given none, relative to its own
/// file, so that a build tree and an installed tree (any prefix) both work with no
/// environment variables: "assets" beside the program (build/brimble), or
/// "../share/games/brimble/assets" from it (PREFIX/games/brimble). The install rules put
/// them there and hand the second path to the build (BRIMBLE_ASSETS_FROM_PROGRAM).
class InstallLayout {
public:
    /// The folder of the running program, from /proc/self/exe; "." when that cannot be read.
    static std::string programDirectory();

    /// The places tried for the assets, in order, for a program in `programDirectory`.
    static std::vector<std::string> assetCandidates(const std::string& programDirectory);

    /// The first of assetCandidates() that is a folder; empty when none is.
    static std::string findAssets(const std::string& programDirectory);
};
