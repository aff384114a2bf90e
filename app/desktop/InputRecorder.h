#pragma once

#include "ReplayHeader.h"

#include <cstdio>
#include <string>

/// --record FILE: writes what the game was given, in the --script format, so that
/// `brimble --replay FILE` plays the same game again to the same score and the same last
/// picture. First the header (seed, frame, hour, stored best and switches), then before each
/// frame every touch phase and key the view is about to handle (in design points, as the
/// script reads them), and the moves to the background and back; an `end` line last. The
/// frames are the game's fixed steps, so a window's uneven frame times change nothing.
class InputRecorder {
public:
    InputRecorder() = default;
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    /// Creates (or empties) `path`; false with `error` naming the path. `header` is written
    /// before the first frame, with the frame size the view has then.
    [[nodiscard]] bool open(const std::string& path, const ReplayHeader& header,
                            std::string& error);
    bool isOpen() const { return m_file != nullptr; }

    /// Writes the input of frame `frame`; call last before the frame, after anything else
    /// that queues input or sends the app away.
    void beforeFrame(unsigned int frame);

    /// Writes the end line for a run of `frames` frames and closes the file; false when
    /// anything could not be written.
    [[nodiscard]] bool finish(unsigned int frames);

private:
    void line(unsigned int frame, const std::string& text);

    std::FILE* m_file = nullptr;
    ReplayHeader m_header;
    bool m_headerWritten = false;
    bool m_failed = false;
    bool m_wasAnimating = true;
};
