#pragma once

// The Android log as the game sees it: one line per message, "P/tag: message", where P is
// the priority letter. Lines go through the engine's log at the level the priority means (Warn a
// warning, Error and Fatal an error, the rest information), so they land on standard error, or in
// the sink a test installed. Thread-safe.

namespace android {

enum class LogPriority { Verbose, Debug, Info, Warn, Error, Fatal };

/// The single letter logcat shows for `priority` ('V', 'D', 'I', 'W', 'E', 'F').
char priorityLetter(LogPriority priority);

/// printf-style message under `tag`. Trailing newlines are dropped; a message of several
/// lines gives one prefixed log line per line, as logcat shows it.
void logPrint(LogPriority priority, const char* tag, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

}  // namespace android
