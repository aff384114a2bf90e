#pragma once

#include <string>

class HostOptions;

/// Where --record may write: never over a file the same run reads or writes (the --script
/// or --replay file, the --screenshot), nor over a file of the game's own in the data folder
/// (the settings store and its journals, the leaderboard, window.txt, ...: GameFiles), which
/// would lose the player's best. Compared by what the paths name (the same file, through
/// links and "..", or the same place for a file not made yet), not by their spelling.
namespace record_target {

/// Why `options.recordPath` may not be written, with `dataFolder` the run's data folder;
/// empty when it may.
std::string whyRefused(const HostOptions& options, const std::string& dataFolder);

/// The file `path` names once every link on the way is followed (the last one too, even
/// when what it points to is not there yet): where a recording for `path` goes, so that a
/// link stays a link.
std::string placeOf(const std::string& path);

}  // namespace record_target
