#pragma once

#include <functional>
#include <string>

namespace engine {

/// Receives each finished log line (no trailing newline). Called under a lock, from
/// whichever thread logged; keep it short.
using LogSink = std::function<void(const std::string& line)>;

/// printf-style log line to standard error (or to the installed sink). Thread-safe.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// Routes every following log line to `sink`; an empty sink restores standard error.
void setLogSink(LogSink sink);

}  // namespace engine
