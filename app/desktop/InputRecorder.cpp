/*
 * Writes a running game's input to a text file in the line format that InputScript reads. open()
 * only creates the file and keeps the header; the first beforeFrame() writes that header, and each
 * call adds the app's pauses and the view's waiting input under the given frame number. finish()
 * adds the end line and closes the file. Failed writes on the way are only remembered in m_failed
 * and come out as the result of finish().
 */
#include "InputRecorder.h"

#include "engine/base/InputEvent.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"

#include <cstdio>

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
    if (m_file != nullptr) {
        std::fclose(m_file);
    }
}

bool InputRecorder::open(const std::string& path, const ReplayHeader& header, std::string& error) {
    m_file = std::fopen(path.c_str(), "w");
    if (m_file == nullptr) {
        error = "cannot write \"" + path + "\"";
        return false;
    }
    m_header = header;
    m_headerWritten = false;
    m_failed = false;
    m_wasAnimating = true;
    return true;
}

void InputRecorder::line(unsigned int frame, const std::string& text) {
    if (std::fprintf(m_file, "%u %s\n", frame, text.c_str()) < 0) {
        m_failed = true;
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
        m_failed = m_failed || std::fputs(text.c_str(), m_file) < 0;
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
    // Lines follow the order of the queue, which matters because a press and its release can share
    // one frame number.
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

bool InputRecorder::finish(unsigned int frames) {
    if (m_file == nullptr) {
        return false;
    }
    line(frames, "end");
    // Buffered text may reach the disk only here, so a failed close counts as a failed write.
    // Clearing m_file keeps the destructor from closing it twice.
    const bool closed = std::fclose(m_file) == 0;
    m_file = nullptr;
    return closed && !m_failed;
}
