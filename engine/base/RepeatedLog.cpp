/*
 * Passes on the first lines of a run and counts the rest: add() extends the current run, or ends
 * it through finish() and starts another, and the destructor ends the last one.
 */
#include "engine/base/RepeatedLog.h"

#include <utility>

namespace engine {

RepeatedLog::RepeatedLog(Say say, size_t shown) : m_say(std::move(say)), m_shown(shown) {
    if (m_shown == 0) {
        m_shown = 1;
    }
    if (!m_say) {
        m_say = [](LogLevel level, const std::string& line) {
            switch (level) {
            case LogLevel::Info:
                // The line goes in as an argument, so a percent sign in it is not read as a
                // format.
                log("%s", line.c_str());
                break;
            case LogLevel::Warning:
                logWarning("%s", line.c_str());
                break;
            case LogLevel::Error:
                logError("%s", line.c_str());
                break;
            }
        };
    }
}

RepeatedLog::~RepeatedLog() {
    finish();
}

void RepeatedLog::add(LogLevel level, const std::string& kind, const std::string& line) {
    if (m_running && kind == m_kind) {
        if (m_said < m_shown) {
            ++m_said;
            m_say(level, line);
        } else {
            ++m_counted;
        }
        return;
    }
    // Must come before the new values are stored, since the closing line uses the old run's kind
    // and level. With one line shown, three alike give the first and then "2 more like it".
    finish();
    m_running = true;
    m_level = level;
    m_kind = kind;
    m_said = 1;
    m_say(level, line);
}

void RepeatedLog::finish() {
    if (m_running && m_counted > 0) {
        m_say(m_level, std::to_string(m_counted) + " more like it: " + m_kind);
    }
    m_running = false;
    m_said = 0;
    m_counted = 0;
    m_kind.clear();
}

}  // namespace engine
