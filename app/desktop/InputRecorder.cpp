#include "InputRecorder.h"

#include "RecordTarget.h"
#include "StaleTemporaries.h"
#include "engine/base/InputEvent.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

// Shortest text that reads back as the same float.
std::string number(float value) {
    // Nine significant digits are enough to tell any two floats apart: 0.1f becomes 0.100000001
    // and reads back as the same value.
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

// Queued positions are in pixels and scripts in design points; InputScript::play converts back.
// Touch 0 is left out because the reader takes a missing number as 0: "press 360 640", but "press
// 360 640 2" for touch 2.
std::string touchText(const char* verb, const engine::InputEvent& event, const engine::View& view) {
    std::string text = verb;
    if (event.kind != engine::InputEvent::Kind::TouchCancelled) {
        const engine::Vec2 point = view.convertToDesign(engine::Vec2(event.x, event.y));
        text += " " + number(point.x) + " " + number(point.y);
    }
    if (event.touchId != 0) {
        text += " " + std::to_string(event.touchId);
    }
    return text;
}

}  // namespace

InputRecorder::~InputRecorder() {
    discard();
}

bool InputRecorder::open(const std::string& path, const ReplayHeader& header, std::string& error) {
    discard();
    // What the path names as the system sees it (so /dev/stdout is the pipe or terminal
    // behind it); a file is written where a link leads, so the link stays.
    struct stat info {};
    const bool stream = ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
    const std::string place = stream ? path : record_target::placeOf(path);
    const int fd = stream ? openStream(place) : openBeside(place);
    m_file = fd >= 0 ? ::fdopen(fd, "w") : nullptr;
    if (m_file == nullptr) {
        const int reason = errno;
        if (fd >= 0) {
            ::close(fd);
        }
        discard();
        error = "cannot write \"" + path + "\": " + std::strerror(reason);
        return false;
    }
    m_path = path;
    m_place = place;
    m_header = header;
    m_headerWritten = false;
    m_failure = 0;
    m_wasAnimating = true;
    return true;
}

int InputRecorder::openStream(const std::string& place) {
    // A device or a FIFO (/dev/stdout, a pipe to another program) takes the lines as they
    // come. Opened without waiting: a FIFO nobody reads is refused at once, not waited on.
    const int fd = ::open(place.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    }
    return fd;
}

int InputRecorder::openBeside(const std::string& place) {
    // A file of this process's own beside the recording, so the rename cannot cross file
    // systems. Whatever a killed run left under that name is made afresh, not written
    // through, and what killed runs left beside it goes.
    const std::filesystem::path where(place);
    stale_temporaries::remove(where.parent_path().string(), [&where](const std::string& name) {
        return name == where.filename().string();
    });
    const std::string temporary = place + ".tmp." + std::to_string(::getpid());
    ::unlink(temporary.c_str());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
        m_temporary = temporary;
    }
    return fd;
}

void InputRecorder::noteFailure(int error) {
    if (m_failure == 0) {
        m_failure = error != 0 ? error : EIO;
    }
}

void InputRecorder::line(unsigned int frame, const std::string& text) {
    if (std::fprintf(m_file, "%u %s\n", frame, text.c_str()) < 0) {
        noteFailure(errno);
    }
}

void InputRecorder::beforeFrame(unsigned int frame) {
    if (m_file == nullptr) {
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    if (!m_headerWritten) {
        // A window may have picked its frame from the display: it is known only now.
        if (const engine::View* view = director->getView()) {
            m_header.frameWidth = static_cast<int>(view->getFrameSize().width);
            m_header.frameHeight = static_cast<int>(view->getFrameSize().height);
        }
        const std::string text =
            "# A game of Brimble; brimble --replay FILE plays it again\n" + m_header.format();
        if (std::fputs(text.c_str(), m_file) < 0) {
            noteFailure(errno);
        }
        m_headerWritten = true;
    }
    // The application goes away or comes back inside the frame loop or a script; it shows as
    // the loop standing or running again.
    if (director->isAnimating() != m_wasAnimating) {
        m_wasAnimating = director->isAnimating();
        line(frame, m_wasAnimating ? "foreground" : "background");
    }
    const engine::View* view = director->getView();
    if (view == nullptr) {
        return;
    }
    using Kind = engine::InputEvent::Kind;
    for (const engine::InputEvent& event : view->getQueuedInput()) {
        switch (event.kind) {
        case Kind::TouchBegan:
            line(frame, touchText("press", event, *view));
            break;
        case Kind::TouchMoved:
            line(frame, touchText("move", event, *view));
            break;
        case Kind::TouchEnded:
            line(frame, touchText("release", event, *view));
            break;
        case Kind::TouchCancelled:
            line(frame, touchText("cancel", event, *view));
            break;
        case Kind::KeyPressed:
        case Kind::KeyReleased:
            line(frame, std::string(event.kind == Kind::KeyPressed ? "keydown " : "keyup ") +
                            std::to_string(static_cast<int>(event.key)));
            break;
        }
    }
}

bool InputRecorder::finish(unsigned int frames, std::string& error) {
    if (m_file == nullptr) {
        error = "no recording was started";
        return false;
    }
    line(frames, "end");
    // On the disk before it takes the recording's name, so a crash leaves one whole file.
    if (std::fflush(m_file) != 0 || (!m_temporary.empty() && ::fsync(::fileno(m_file)) != 0)) {
        noteFailure(errno);
    }
    if (std::fclose(m_file) != 0) {
        noteFailure(errno);
    }
    m_file = nullptr;
    if (m_failure == 0 && !m_temporary.empty() &&
        std::rename(m_temporary.c_str(), m_place.c_str()) != 0) {
        noteFailure(errno);
    }
    if (m_failure != 0) {
        error = "cannot write \"" + m_path + "\": " + std::strerror(m_failure);
        discard();
        return false;
    }
    m_temporary.clear();
    return true;
}

void InputRecorder::discard() {
    if (m_file != nullptr) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    if (!m_temporary.empty()) {
        ::unlink(m_temporary.c_str());
        m_temporary.clear();
    }
}
