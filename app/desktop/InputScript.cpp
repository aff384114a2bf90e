/*
 * Turns script text into a table of timed events and hands them to the view and the application as
 * frames come. Both parse() and load() push bytes through a LineReader, which cuts them into lines
 * and gives each finished one to addLine(). That refuses what is not text, tries a line as a
 * replay header while no event is stored, and otherwise files the event under its frame or notes
 * the end frame. beforeFrame() later plays the stored events in frame order, with m_nextFrame
 * marking the first frame not yet played. A parse or load that fails leaves no events, header or
 * end frame behind.
 */
#include "InputScript.h"

#include "engine/base/BoundedFile.h"
#include "engine/base/Format.h"
#include "engine/base/InputEvent.h"
#include "engine/base/KeyCode.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"

#include <utf8.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

// Takes digits only, which also makes it the reader for touch ids and key codes; leading zeros are
// fine, so "007" is 7.
bool parseFrame(const std::string& word, unsigned int& frame) {
    // std::stoul would accept a sign and wrap "-1" to a huge number, hence the digit test. Nine
    // digits at most keep it from throwing and fit 32 bits.
    if (word.empty() || word.find_first_not_of("0123456789") != std::string::npos ||
        word.size() > 9) {
        return false;
    }
    frame = static_cast<unsigned int>(std::stoul(word));
    return frame <= InputScript::kMaxFrame;
}

// Leaves `value` untouched on failure. The whole word must be the number: for "12px" strtof stops
// at the 'p', short of the word's end, and the word is refused.
bool parseCoordinate(const std::string& word, float& value) {
    if (word.empty()) {
        return false;
    }
    // strtof sets errno on a range error (as for "1e60") but does not clear it on success, so an
    // older error would refuse a good number.
    errno = 0;
    char* end = nullptr;
    const float parsed = std::strtof(word.c_str(), &end);
    // "inf" and "nan" parse without an error, so only the last test keeps them out.
    if (errno != 0 || end != word.c_str() + word.size() || !std::isfinite(parsed)) {
        return false;
    }
    value = parsed;
    return true;
}

// A touch's id after its two coordinates, or 0 when there is none.
bool parseTouchId(const std::vector<std::string>& parts, size_t at, int& id) {
    id = 0;
    if (parts.size() <= at) {
        return true;
    }
    unsigned int value = 0;
    // One word may follow the coordinates and no more: with `at` 4, "5 press 10 20 3" has five
    // parts and gives id 3, while a sixth part is refused.
    if (parts.size() != at + 1 || !parseFrame(parts[at], value) || value > 1000) {
        return false;
    }
    id = static_cast<int>(value);
    return true;
}

// The verbs with nothing after them.
bool parseBare(const std::vector<std::string>& parts, InputScript::Event& event, std::string& why) {
    using Kind = InputScript::Event::Kind;
    const std::string& verb = parts[1];
    if (parts.size() != 2) {
        why = verb + " takes nothing after it";
        return false;
    }
    // parseEvent() sends only four verbs here, so what is left after three comparisons is "end".
    event.kind = verb == "back"         ? Kind::Back
                 : verb == "background" ? Kind::Background
                 : verb == "foreground" ? Kind::Foreground
                                        : Kind::End;
    return true;
}

// A tap, or one phase of a touch as a recording writes it.
bool parseTouch(const std::vector<std::string>& parts, InputScript::Event& event,
                std::string& why) {
    using Kind = InputScript::Event::Kind;
    const std::string& verb = parts[1];
    if (verb == "tap") {
        // A tap takes no touch number, so `id` keeps its default 0 and play() queues the tap as
        // touch 0.
        if (parts.size() != 4 || !parseCoordinate(parts[2], event.x) ||
            !parseCoordinate(parts[3], event.y)) {
            why = "tap needs two numbers, X and Y in design points";
            return false;
        }
        event.kind = Kind::Tap;
        return true;
    }
    // A cancel has no coordinates: its touch number stands at index 2, right after the verb, and x
    // and y stay 0.
    if (verb == "cancel") {
        if (!parseTouchId(parts, 2, event.id)) {
            why = "cancel takes a touch number or nothing";
            return false;
        }
        event.kind = Kind::Cancel;
        return true;
    }
    // The size test comes first so that parts[2] and parts[3] exist; too many words are caught by
    // parseTouchId().
    if (parts.size() < 4 || !parseCoordinate(parts[2], event.x) ||
        !parseCoordinate(parts[3], event.y) || !parseTouchId(parts, 4, event.id)) {
        why = verb + " needs X and Y in design points, and a touch number after them or none";
        return false;
    }
    event.kind = verb == "press" ? Kind::Press : verb == "move" ? Kind::Move : Kind::Release;
    return true;
}

// The code travels in `id`, which play() casts to a KeyCode. Only its range, 0 to 1000, is checked
// here, not whether the engine has such a key.
bool parseKey(const std::vector<std::string>& parts, InputScript::Event& event, std::string& why) {
    const std::string& verb = parts[1];
    unsigned int code = 0;
    if (parts.size() != 3 || !parseFrame(parts[2], code) || code > 1000) {
        why = verb + " needs a key code (Back is 6)";
        return false;
    }
    event.kind =
        verb == "keydown" ? InputScript::Event::Kind::KeyDown : InputScript::Event::Kind::KeyUp;
    event.id = static_cast<int>(code);
    return true;
}

// The event of a line's `parts` (its frame first, then the verb and what it takes).
bool parseEvent(const std::vector<std::string>& parts, InputScript::Event& event,
                std::string& why) {
    // addLine() has already made sure that a verb follows the frame, so parts[1] exists here and
    // in the parsers below this choice.
    const std::string& verb = parts[1];
    if (verb == "back" || verb == "background" || verb == "foreground" || verb == "end") {
        return parseBare(parts, event, why);
    }
    if (verb == "tap" || verb == "press" || verb == "move" || verb == "release" ||
        verb == "cancel") {
        return parseTouch(parts, event, why);
    }
    if (verb == "keydown" || verb == "keyup") {
        return parseKey(parts, event, why);
    }
    why = "unknown event \"" + verb +
          "\" (tap X Y, back, background, foreground, press, move, release, cancel, keydown, "
          "keyup, end)";
    return false;
}

// The words of `line`, split at white space.
std::vector<std::string> wordsOf(const std::string& line) {
    std::istringstream words(line);
    std::vector<std::string> parts;
    for (std::string word; words >> word;) {
        parts.push_back(word);
    }
    return parts;
}

// A script is typed text. Anything else (a picture, a binary) is refused at its first line
// and never echoed: its bytes would garble the terminal that shows the error.
std::string whyNotText(const std::string& line) {
    for (size_t i = 0; i < line.size(); ++i) {
        // Where char is signed, bytes from 0x80 up would be negative, pass for control bytes and
        // get all accented text refused.
        const auto byte = static_cast<unsigned char>(line[i]);
        // A '\r' is let through for addLine() to strip from files with CRLF line ends. A '\n'
        // cannot turn up, as feed() cuts the line there.
        const bool space = byte == '\t' || byte == '\v' || byte == '\f' || byte == '\r';
        if ((byte < 0x20 && !space) || byte == 0x7f) {
            return engine::format("holds the control byte 0x%02x at column %zu", byte, i + 1);
        }
    }
    // The column counts bytes from 1, not characters, so it lies further right than an editor
    // shows when accented letters come before it.
    const auto invalid = utf8::find_invalid(line.begin(), line.end());
    if (invalid != line.end()) {
        return engine::format("holds a byte that is not UTF-8 text at column %zu",
                              static_cast<size_t>(invalid - line.begin()) + 1);
    }
    return {};
}

}  // namespace

// Splits bytes into lines as they arrive, so that no file is ever held whole and a line that
// is too long or not text stops the reading at once.
class InputScript::LineReader {
public:
    // Keeps references to both, so the script and the error string must outlive the reader.
    LineReader(InputScript& script, std::string& error) : m_script(script), m_error(error) {}

    /// False at the first bad line (`error` set); nothing more should be fed then.
    bool feed(const char* data, size_t size) {
        // A line may be spread over several calls: "5 ta" waits in m_line until "p 1 2\n" arrives,
        // and then "5 tap 1 2" goes to endLine().
        while (size > 0) {
            const char* newline = static_cast<const char*>(std::memchr(data, '\n', size));
            const size_t part = newline != nullptr ? static_cast<size_t>(newline - data) : size;
            // Tested before the append, so m_line never grows past the limit, even if the data
            // holds no newline at all. m_number counts finished lines, so the one being read is
            // one more.
            if (m_line.size() + part > kMaxLineBytes) {
                m_error = "line " + std::to_string(m_number + 1) + ": longer than " +
                          std::to_string(kMaxLineBytes) + " bytes; is this a script?";
                return false;
            }
            m_line.append(data, part);
            if (newline == nullptr) {
                return true;
            }
            if (!endLine()) {
                return false;
            }
            data += part + 1;
            size -= part + 1;
        }
        return true;
    }

    /// The last line, when the file does not end with a new line.
    bool finish() { return m_line.empty() || endLine(); }

private:
    bool endLine() {
        ++m_number;
        // The mark has to go before addLine() sees the line, or it would stick to the first word
        // and hide a '#' or spoil the frame number.
        if (m_number == 1 && m_line.compare(0, 3, kByteOrderMark) == 0) {
            m_line.erase(0, 3);  // some editors begin a text file with one
        }
        const bool ok = m_script.addLine(std::move(m_line), m_number, m_error);
        // The move leaves m_line in an unspecified state; clearing it gives the next line an empty
        // start and lets finish() tell whether anything is left over.
        m_line.clear();
        return ok;
    }

    InputScript& m_script;
    std::string& m_error;
    std::string m_line;
    int m_number = 0;
};

bool InputScript::parse(const std::string& text, std::string& error) {
    reset();
    LineReader reader(*this, error);
    // finish() must follow the last feed(), or a last line with no newline would be lost.
    if (!reader.feed(text.data(), text.size()) || !reader.finish()) {
        // Lines are stored as they are read, so those before the bad one have to be taken out
        // again.
        reset();
        return false;
    }
    return true;
}

void InputScript::reset() {
    m_events.clear();
    m_header = ReplayHeader();
    m_endFrame.reset();
}

bool InputScript::addLine(std::string line, int number, std::string& error) {
    const std::string prefix = "line " + std::to_string(number) + ": ";
    // This comes before the failures that quote the line in their message, so control bytes and
    // broken UTF-8 are not printed.
    const std::string notText = whyNotText(line);
    if (!notText.empty()) {
        error = prefix + notText + "; a script is text, one event a line";
        return false;
    }
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    const std::vector<std::string> parts = wordsOf(line);
    // wordsOf() skips leading blanks, so an indented '#' starts a comment too.
    if (parts.empty() || parts[0][0] == '#') {
        return true;
    }
    const auto fail = [&](const std::string& why) {
        error = prefix + why + ": \"" + line + "\"";
        return false;
    };
    // Once an event is stored, a header line is no longer tried as one and is read as an event. A
    // line that is neither Bad nor Parsed goes on to the event parsing below.
    if (m_events.empty()) {
        std::string why;
        const ReplayHeader::Line header = m_header.parseLine(parts, why);
        if (header == ReplayHeader::Line::Bad) {
            return fail(why);
        }
        if (header == ReplayHeader::Line::Parsed) {
            return true;
        }
    }
    unsigned int frame = 0;
    if (!parseFrame(parts[0], frame)) {
        return fail("the frame must be a whole number from 0 to " + std::to_string(kMaxFrame));
    }
    if (parts.size() < 2) {
        return fail("an event must follow the frame (tap X Y, back, background, foreground)");
    }
    Event event;
    if (std::string why; !parseEvent(parts, event, why)) {
        return fail(why);
    }
    // The end frame is kept out of m_events, so isEmpty(), getLastFrame() and eventsAt() take no
    // notice of it.
    if (event.kind == Event::Kind::End) {
        if (m_endFrame) {
            return fail("end is given twice");
        }
        m_endFrame = frame;
        return true;
    }
    // A multimap puts a new entry after those with an equal key, so events of one frame keep their
    // file order; the frames themselves may stand in any order.
    m_events.emplace(frame, event);
    return true;
}

bool InputScript::load(const std::string& path, std::string& error) {
    reset();
    // A newly loaded script plays from frame 0.
    m_nextFrame = 0;
    engine::BoundedFile file;
    if (file.open(path, kMaxFileBytes) != engine::FileReadStatus::Ok) {
        error = file.getProblem();
        return false;
    }
    // The reader's message names only the line, so it is held apart until the path can be put
    // before it.
    std::string problem;
    LineReader reader(*this, problem);
    char chunk[64 * 1024];
    engine::FileReadStatus status = engine::FileReadStatus::Ok;
    bool parsed = true;
    // Stops at a bad line without reading further, or when read() returns 0, which `status` then
    // tells apart as the end or a failure.
    for (size_t count = 0; parsed && (count = file.read(chunk, sizeof chunk, status)) > 0;) {
        parsed = reader.feed(chunk, count);
    }
    // Checked before finish(), which would otherwise parse a line cut short by the failed read and
    // blame the script.
    if (status != engine::FileReadStatus::Ok) {
        error = file.getProblem();
        reset();
        return false;
    }
    if (!parsed || !reader.finish()) {
        error = path + " " + problem;
        reset();
        return false;
    }
    return true;
}

std::vector<InputScript::Event> InputScript::eventsAt(unsigned int frame) const {
    std::vector<Event> events;
    const auto range = m_events.equal_range(frame);
    for (auto it = range.first; it != range.second; ++it) {
        events.push_back(it->second);
    }
    return events;
}

unsigned int InputScript::getLastFrame() const {
    return m_events.empty() ? 0 : m_events.rbegin()->first;
}

void InputScript::beforeFrame(unsigned int frame) {
    // Besides stopping replays, this keeps `first` from lying beyond `last`, where the loop would
    // run off the end of the map.
    if (frame < m_nextFrame) {
        return;
    }
    // Takes in frames that were skipped: with m_nextFrame 3, a call for frame 5 plays the events
    // of 3, 4 and 5 and leaves 6 as the next.
    const auto first = m_events.lower_bound(m_nextFrame);
    const auto last = m_events.upper_bound(frame);
    for (auto it = first; it != last; ++it) {
        play(it->second);
    }
    m_nextFrame = frame + 1;
}

// Touches and keys only join the view's queue, while background and foreground reach the
// application at once. Without a view or an application the event is dropped.
void InputScript::play(const Event& event) const {
    engine::View* view = engine::Director::getInstance()->getView();
    engine::Application* application = engine::Application::getInstance();
    const auto touch = [&](engine::InputEvent::Kind phase) {
        if (view != nullptr) {
            // Scripts hold design points and the queue holds pixels; InputRecorder converts the
            // other way when it writes them down.
            const engine::Vec2 pixel = view->convertToPixels(engine::Vec2(event.x, event.y));
            view->queueTouch(phase, event.id, pixel.x, pixel.y);
        }
    };
    switch (event.kind) {
    case Event::Kind::Press:
        touch(engine::InputEvent::Kind::TouchBegan);
        break;
    case Event::Kind::Move:
        touch(engine::InputEvent::Kind::TouchMoved);
        break;
    case Event::Kind::Release:
        touch(engine::InputEvent::Kind::TouchEnded);
        break;
    case Event::Kind::Cancel:
        if (view != nullptr) {
            view->queueTouch(engine::InputEvent::Kind::TouchCancelled, event.id, 0.0f, 0.0f);
        }
        break;
    case Event::Kind::KeyDown:
    case Event::Kind::KeyUp:
        if (view != nullptr) {
            view->queueKey(static_cast<engine::KeyCode>(event.id),
                           event.kind == Event::Kind::KeyDown);
        }
        break;
    // addLine() does not store this kind, so the case is here only to complete the switch.
    case Event::Kind::End:
        break;
    case Event::Kind::Tap:
        touch(engine::InputEvent::Kind::TouchBegan);
        touch(engine::InputEvent::Kind::TouchEnded);
        break;
    case Event::Kind::Back:
        if (view != nullptr) {
            view->queueKey(engine::KeyCode::Back, true);
            view->queueKey(engine::KeyCode::Back, false);
        }
        break;
    case Event::Kind::Background:
        if (application != nullptr) {
            application->applicationDidEnterBackground();
        }
        break;
    case Event::Kind::Foreground:
        if (application != nullptr) {
            application->applicationWillEnterForeground();
        }
        break;
    }
}
