#pragma once

#include "ReplayHeader.h"

#include <cstdint>
#include <string>

class HostOptions;
class InputScript;

/// The host's side of --record and --replay, around the recorder and the script player:
/// what a game depends on besides its input (the seed, the frame, the local hour, the best
/// score and switches in the store) is written down when it is recorded and put back when
/// it is replayed.
namespace replay_session {

/// --replay: takes the recording's seed, frame and length into `options` (an explicit
/// --frames wins). False with `error` when the file is not a recording.
[[nodiscard]] bool applyRecording(const InputScript& recording, HostOptions& options,
                                  std::string& error);

/// Before the launch of a replay, the data folder set: stores the recorded best score and
/// switches and pins the local hour to the recorded one.
void restoreStart(const ReplayHeader& header);

/// Before the launch of a recorded game, the data folder set: what the store holds now, the
/// local hour (pinned for the run, so the replay's sky is the same) and `seed`. The frame is
/// filled in by the recorder once the view exists.
ReplayHeader captureStart(uint64_t seed);

/// A seed for a recorded game that was given none.
uint64_t freshSeed();

/// A folder of its own for a game that must not touch the player's data (a replay, the
/// bot's game): made by make(), removed with everything in it when this object goes.
class ScratchFolder {
public:
    ScratchFolder() = default;
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    /// Makes a fresh folder in $TMPDIR (the system's temporary folder when that is unset or
    /// empty); false, with `error` naming the folder, what it was for (`purpose`, such as
    /// "replay") and why, when it cannot.
    [[nodiscard]] bool make(const std::string& purpose, std::string& error);
    const std::string& getPath() const { return m_path; }

private:
    std::string m_path;
};

}  // namespace replay_session
