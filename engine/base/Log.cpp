/*
 * Formats printf-style lines and passes each to the installed sink or, when there is none, to
 * standard error if its level reaches the terminal threshold. The level-named functions just wrap
 * their arguments for logV(), which makes that choice.
 */
#include "engine/base/Log.h"

#include "engine/base/Format.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {

// Built on first use, so a line logged while another file's statics are being initialised finds it
// ready.
std::mutex& sinkMutex() {
    static std::mutex mutex;
    return mutex;
}

LogSink& currentSink() {
    static LogSink sink;
    return sink;
}

std::atomic<LogLevel>& terminalLevel() {
    static std::atomic<LogLevel> level{LogLevel::Info};
    return level;
}

}  // namespace

void logV(LogLevel level, const char* format, va_list args) {
    std::string line = formatV(format, args);
    // Held while the sink runs, so a sink must not log or call setLogSink() itself: the mutex is
    // not recursive.
    std::lock_guard<std::mutex> lock(sinkMutex());
    if (currentSink()) {
        currentSink()(line);
    } else if (level >= terminalLevel().load()) {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    logV(LogLevel::Info, format, args);
    va_end(args);
}

void logWarning(const char* format, ...) {
    va_list args;
    va_start(args, format);
    logV(LogLevel::Warning, format, args);
    va_end(args);
}

void logError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    logV(LogLevel::Error, format, args);
    va_end(args);
}

void setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    currentSink() = std::move(sink);
}

void setTerminalLogLevel(LogLevel level) {
    terminalLevel().store(level);
}

LogLevel getTerminalLogLevel() {
    return terminalLevel().load();
}

}  // namespace engine
