/*
 * Turns a printf-style call into prefixed lines on the engine's log. logPrint expands the message
 * once, cuts it at newlines and hands each piece to logAtLevel, with the letter and the engine
 * level both derived from the same priority. Nothing is kept between calls.
 */
#include "sdk/android/AndroidLog.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"

#include <cstdarg>
#include <string>

namespace android {

char priorityLetter(LogPriority priority) {
    switch (priority) {
    case LogPriority::Verbose:
        return 'V';
    case LogPriority::Debug:
        return 'D';
    case LogPriority::Info:
        return 'I';
    case LogPriority::Warn:
        return 'W';
    case LogPriority::Error:
        return 'E';
    case LogPriority::Fatal:
        return 'F';
    }
    // Reached only by a value cast from outside the enumerators.
    return '?';
}

namespace {

// Warnings and errors reach a quiet terminal; the rest is the whole log's.
engine::LogLevel levelOf(LogPriority priority) {
    switch (priority) {
    case LogPriority::Warn:
        return engine::LogLevel::Warning;
    case LogPriority::Error:
    case LogPriority::Fatal:
        return engine::LogLevel::Error;
    default:
        return engine::LogLevel::Info;
    }
}

// Gathers its arguments into the va_list that engine::logV takes; the attribute has the compiler
// check them against the format.
__attribute__((format(printf, 2, 3))) void logAtLevel(engine::LogLevel level, const char* format,
                                                      ...) {
    va_list args;
    va_start(args, format);
    engine::logV(level, format, args);
    va_end(args);
}

}  // namespace

void logPrint(LogPriority priority, const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    // Expanded before splitting, since arguments can bring newlines too.
    std::string message = engine::formatV(format, args);
    va_end(args);

    // logcat keeps no trailing newline and shows every line of a message with its prefix.
    while (!message.empty() && message.back() == '\n') {
        message.pop_back();
    }
    const char letter = priorityLetter(priority);
    const char* safeTag = tag ? tag : "";
    size_t start = 0;
    // Runs at least once, so an empty message still logs its prefix; "a\n\nb" gives three lines,
    // the middle one blank.
    while (true) {
        const size_t end = message.find('\n', start);
        const std::string line =
            message.substr(start, end == std::string::npos ? end : end - start);
        // The text goes in as an argument, so a percent sign in it is not expanded again.
        logAtLevel(levelOf(priority), "%c/%s: %s", letter, safeTag, line.c_str());
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
}

}  // namespace android
