#pragma once

#include <cstdarg>
#include <functional>
#include <string>

namespace engine {

/// How much a log line matters. The terminal shows warnings and errors by default; the
/// rest (what a service or the engine did) only when the host asks for the whole log.
enum class LogLevel { Info, Warning, Error };

/// Receives each finished log line (no trailing newline), whatever its level. Called under
/// a lock, from whichever thread logged; keep it short.
using LogSink = std::function<void(const std::string& line)>;

/// printf-style information line (what happened): on standard error only when the
/// terminal threshold lets Info through, always to an installed sink. Thread-safe.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// printf-style line of something the player or a developer should know (a file refused, a
/// service unreachable) that the game works round.
void logWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// printf-style line of a failure: something the game could not do.
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// The va_list form, at `level`.
void logV(LogLevel level, const char* format, va_list args);

/// Routes every following log line to `sink`; an empty sink restores standard error.
void setLogSink(LogSink sink);

/// The least level standard error shows when no sink is installed (default Info: the whole
/// log; a host that wants a quiet terminal raises it to Warning).
void setTerminalLogLevel(LogLevel level);
LogLevel getTerminalLogLevel();

}  // namespace engine
