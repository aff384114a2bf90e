#include "InputScript.h"

#include "AutoPlayer.h"
#include "engine/base/InputEvent.h"
#include "engine/base/KeyCode.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

bool parseFrame(const std::string& word, unsigned int& frame) {
    if (word.empty() || word.find_first_not_of("0123456789") != std::string::npos ||
        word.size() > 9) {
        return false;
    }
    frame = static_cast<unsigned int>(std::stoul(word));
    return true;
}

bool parseCoordinate(const std::string& word, float& value) {
    if (word.empty()) {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    const float parsed = std::strtof(word.c_str(), &end);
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
    if (parts.size() != at + 1 || !parseFrame(parts[at], value) || value > 1000) {
        return false;
    }
    id = static_cast<int>(value);
    return true;
}

bool parseEvent(const std::vector<std::string>& parts, InputScript::Event& event,
                std::string& why) {
    using Kind = InputScript::Event::Kind;
    const std::string& verb = parts[1];
    if (verb == "press" || verb == "move" || verb == "release") {
        if (parts.size() < 4 || !parseCoordinate(parts[2], event.x) ||
            !parseCoordinate(parts[3], event.y) || !parseTouchId(parts, 4, event.id)) {
            why = verb + " needs X and Y in design points, and a touch number after them or none";
            return false;
        }
        event.kind = verb == "press" ? Kind::Press : verb == "move" ? Kind::Move : Kind::Release;
        return true;
    }
    if (verb == "cancel") {
        if (!parseTouchId(parts, 2, event.id)) {
            why = "cancel takes a touch number or nothing";
            return false;
        }
        event.kind = Kind::Cancel;
        return true;
    }
    if (verb == "keydown" || verb == "keyup") {
        unsigned int code = 0;
        if (parts.size() != 3 || !parseFrame(parts[2], code) || code > 1000) {
            why = verb + " needs a key code (Back is 6)";
            return false;
        }
        event.kind = verb == "keydown" ? Kind::KeyDown : Kind::KeyUp;
        event.id = static_cast<int>(code);
        return true;
    }
    if (verb == "end") {
        if (parts.size() != 2) {
            why = "end takes nothing after it";
            return false;
        }
        event.kind = Kind::End;
        return true;
    }
    why = "unknown event \"" + verb +
          "\" (tap X Y, back, background, foreground, press, move, release, cancel, keydown, "
          "keyup, end)";
    return false;
}

}  // namespace

bool InputScript::parse(const std::string& text, std::string& error) {
    m_events.clear();
    m_header = ReplayHeader();
    m_endFrame.reset();
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        std::istringstream words(line);
        std::vector<std::string> parts;
        for (std::string word; words >> word;) {
            parts.push_back(word);
        }
        if (parts.empty() || parts[0][0] == '#') {
            continue;
        }
        const auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why + ": \"" + line + "\"";
            m_events.clear();
            return false;
        };
        if (m_events.empty()) {
            std::string why;
            const ReplayHeader::Line header = m_header.parseLine(parts, why);
            if (header == ReplayHeader::Line::Bad) {
                return fail(why);
            }
            if (header == ReplayHeader::Line::Parsed) {
                continue;
            }
        }
        unsigned int frame = 0;
        if (!parseFrame(parts[0], frame)) {
            return fail("the frame must be a whole number from 0");
        }
        if (parts.size() < 2) {
            return fail("an event must follow the frame (tap X Y, back, background, foreground)");
        }
        Event event;
        const std::string& verb = parts[1];
        if (verb == "tap") {
            if (parts.size() != 4 || !parseCoordinate(parts[2], event.x) ||
                !parseCoordinate(parts[3], event.y)) {
                return fail("tap needs two numbers, X and Y in design points");
            }
            event.kind = Event::Kind::Tap;
        } else if (verb == "back" || verb == "background" || verb == "foreground") {
            if (parts.size() != 2) {
                return fail(verb + " takes nothing after it");
            }
            event.kind = verb == "back"         ? Event::Kind::Back
                         : verb == "background" ? Event::Kind::Background
                                                : Event::Kind::Foreground;
        } else if (std::string why; !parseEvent(parts, event, why)) {
            return fail(why);
        }
        if (event.kind == Event::Kind::End) {
            if (m_endFrame) {
                return fail("end is given twice");
            }
            m_endFrame = frame;
            continue;
        }
        m_events.emplace(frame, event);
    }
    return true;
}

bool InputScript::load(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    // A folder opens like a file here and reads as nothing: it would pass as an empty script.
    std::error_code folderError;
    if (!file || std::filesystem::is_directory(path, folderError)) {
        error = "cannot read \"" + path + "\"";
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    std::string problem;
    if (!parse(text.str(), problem)) {
        error = path + " " + problem;
        return false;
    }
    m_nextFrame = 0;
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
    if (frame < m_nextFrame) {
        return;
    }
    const auto first = m_events.lower_bound(m_nextFrame);
    const auto last = m_events.upper_bound(frame);
    for (auto it = first; it != last; ++it) {
        play(it->second);
    }
    m_nextFrame = frame + 1;
}

void InputScript::play(const Event& event) const {
    engine::View* view = engine::Director::getInstance()->getView();
    engine::Application* application = engine::Application::getInstance();
    const auto touch = [&](engine::InputEvent::Kind phase) {
        if (view != nullptr) {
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
    case Event::Kind::End:
        break;
    case Event::Kind::Tap:
        AutoPlayer::tapAt(event.x, event.y);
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
