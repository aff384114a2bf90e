/*
 * Carries a game's starting conditions between a recording's header and the live game. For a
 * replay, applyRecording() moves seed, frame and length into the options, and restoreStart() later
 * hands hour, best score and switches to GameHost; captureStart() gathers those and the seed for a
 * new recording. ScratchFolder owns a temporary folder from a successful make() until its
 * destructor.
 */
#include "ReplaySession.h"

#include "HostOptions.h"
#include "InputScript.h"
#include "host/GameHost.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>
#include <vector>

namespace replay_session {

bool applyRecording(const InputScript& recording, HostOptions& options, std::string& error) {
    const ReplayHeader& header = recording.getHeader();
    if (!header.seed || !header.frameWidth || !header.frameHeight) {
        error = options.replayPath +
                " is not a recording: it has no seed or frame line (--record writes both)";
        return false;
    }
    // An absent end frame is not equal to 0, so a recording without one passes and leaves
    // options.frames as it was. Both refusals come before options is changed.
    if (recording.getEndFrame() == 0u) {
        // What --record writes for a run of no frame: nothing to play (and 0 frames would
        // read as no limit).
        error = options.replayPath +
                " ends at frame 0: a recorded game lasts at least one frame (--record writes "
                "the frames it ran)";
        return false;
    }
    options.seed = header.seed;
    options.frameWidth = *header.frameWidth;
    options.frameHeight = *header.frameHeight;
    // Marks the size as chosen, which stops a window from taking its frame from the display.
    options.frameGiven = true;
    if (!options.framesGiven && recording.getEndFrame()) {
        options.frames = *recording.getEndFrame();
    }
    return true;
}

void restoreStart(const ReplayHeader& header) {
    GameHost::Start start;
    start.hour = header.hour;
    start.best = header.best;
    start.music = header.music;
    start.sound = header.sound;
    GameHost::restoreStart(start);
}

ReplayHeader captureStart(uint64_t seed) {
    const GameHost::Start start = GameHost::captureStart();
    ReplayHeader header;
    header.seed = seed;
    header.hour = start.hour;
    header.best = start.best;
    header.music = start.music;
    header.sound = start.sound;
    return header;
}

uint64_t freshSeed() {
    std::random_device device;
    // Each draw gives 32 bits: 1 for the high half and 2 for the low make 4294967298. The cast
    // must come before the shift, since shifting a 32-bit value by 32 is undefined.
    return (static_cast<uint64_t>(device()) << 32) ^ device();
}

ScratchFolder::~ScratchFolder() {
    if (!m_path.empty()) {
        // The error_code form keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
}

bool ScratchFolder::make(const std::string& purpose, std::string& error) {
    // TMPDIR when it names a folder, as programs take it; an empty one is unset, not the
    // current folder (std::filesystem::temp_directory_path() refused it).
    const char* given = std::getenv("TMPDIR");
    const std::string base = given != nullptr && *given != '\0' ? given : P_tmpdir;
    std::string pattern = base + (base.back() == '/' ? "" : "/") + "brimble-replay-XXXXXX";
    // mkdtemp() writes over the six X's in place, so it needs a writable, null-terminated copy.
    std::vector<char> text(pattern.begin(), pattern.end());
    text.push_back('\0');
    if (mkdtemp(text.data()) == nullptr) {
        error = "cannot make a folder for the " + purpose + " in " + base + " (" +
                std::strerror(errno) + "); set TMPDIR to a folder that can be written";
        return false;
    }
    m_path = text.data();
    return true;
}

}  // namespace replay_session
