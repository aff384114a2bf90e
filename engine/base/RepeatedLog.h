#pragma once

#include "engine/base/Log.h"

#include <cstddef>
#include <functional>
#include <string>

namespace engine {

/// Says the first line of a run of like lines (or the first few) and counts the rest, so a
/// fault met on every write or every line of a file costs a line or a few, and one more with
/// the count when the run ends: at a line of another kind, at finish(), or when the object
/// goes. One thread at a time.
class RepeatedLog {
public:
    /// Where the lines go; the engine's log at their level when empty.
    using Say = std::function<void(LogLevel level, const std::string& line)>;

    /// `shown`: the lines of a run said before the rest are only counted (at least 1).
    explicit RepeatedLog(Say say = {}, size_t shown = 1);
    ~RepeatedLog();
    RepeatedLog(const RepeatedLog&) = delete;
    RepeatedLog& operator=(const RepeatedLog&) = delete;

    /// Says `line` at `level`, unless the run of lines of the same `kind` (a short text naming
    /// the fault, without what differs from line to line) has had its lines said: then only
    /// counts it.
    void add(LogLevel level, const std::string& kind, const std::string& line);
    /// The same, the line being its own kind: only a line identical to the last is counted.
    void add(LogLevel level, const std::string& line) { add(level, line, line); }

    /// Ends the run: when lines were counted, one line says how many, as "N more like it:
    /// KIND".
    void finish();

    /// The lines counted and not said since the run began.
    size_t getCounted() const { return m_counted; }

private:
    Say m_say;
    size_t m_shown = 1;
    bool m_running = false;
    size_t m_said = 0;
    LogLevel m_level = LogLevel::Info;
    std::string m_kind;
    size_t m_counted = 0;
};

}  // namespace engine
