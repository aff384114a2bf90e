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

    /// Starts a recording for `path` (where a link leads), written beside it under a
    /// temporary name and put in its place by finish() only when whole: a run that fails or
    /// is killed leaves whatever was at `path` as it was. A device or a FIFO at `path` takes
    /// the lines as they come. False with `error` naming the path and the reason. `header` is
    /// written before the first frame, with the frame size the view has then.
    [[nodiscard]] bool open(const std::string& path, const ReplayHeader& header,
                            std::string& error);
    bool isOpen() const { return m_file != nullptr; }

    /// Writes the input of frame `frame`; call last before the frame, after anything else
    /// that queues input or sends the app away.
    void beforeFrame(unsigned int frame);

    /// Writes the end line for a run of `frames` frames, closes the file and puts it at its
    /// path; false, with `error` saying why, when anything could not be written (the path
    /// then keeps what it held).
    [[nodiscard]] bool finish(unsigned int frames, std::string& error);

    /// Drops the recording of a run that did not play (nothing is left at its path).
    void discard();

private:
    void line(unsigned int frame, const std::string& text);
    /// Notes the first failed write's reason (errno) unless one is noted.
    void noteFailure(int error);
    /// The descriptor of a device or FIFO at `place`, or -1 (errno set).
    static int openStream(const std::string& place);
    /// The descriptor of a new file of this process's own beside `place` (m_temporary), or -1.
    int openBeside(const std::string& place);

    std::FILE* m_file = nullptr;
    /// As given, for messages; where it leads.
    std::string m_path;
    std::string m_place;
    /// Empty when writing straight to a device or FIFO.
    std::string m_temporary;
    int m_failure = 0;
    ReplayHeader m_header;
    bool m_headerWritten = false;
    bool m_wasAnimating = true;
};
