/*
 * Checks the text logPrint() writes, as caught by a LogCapture: a priority letter, the tag and the
 * formatted message.
 */
#include "sdk/android/AndroidLog.h"

#include "services/LogLines.h"

#include <gtest/gtest.h>

using android::LogPriority;

TEST(AndroidLog, WritesPriorityLetterTagAndMessage) {
    const struct {
        LogPriority priority;
        const char* expected;
    } cases[] = {
        {LogPriority::Verbose, "V/Glimmerfen: ready 7"},
        {LogPriority::Debug, "D/Glimmerfen: ready 7"},
        {LogPriority::Info, "I/Glimmerfen: ready 7"},
        {LogPriority::Warn, "W/Glimmerfen: ready 7"},
        {LogPriority::Error, "E/Glimmerfen: ready 7"},
        {LogPriority::Fatal, "F/Glimmerfen: ready 7"},
    };
    for (const auto& c : cases) {
        // A fresh capture for each case, so lines() holds only that case's output.
        testsupport::LogCapture log;
        android::logPrint(c.priority, "Glimmerfen", "ready %d", 7);
        EXPECT_EQ(log.lines(), std::vector<std::string>{c.expected});
    }
}

TEST(AndroidLog, DropsTrailingNewlinesAndPrefixesEveryLine) {
    testsupport::LogCapture log;
    android::logPrint(LogPriority::Info, "Glimmerfen", "Auth Result Callback name: %s\n",
                      "onResult");
    // The inner newline splits the message in two, each part with its own prefix, while the two at
    // the end add no empty lines.
    android::logPrint(LogPriority::Info, "t", "one\ntwo\n\n");
    // An empty message still writes one line, with just the prefix.
    android::logPrint(LogPriority::Info, "t", "%s", "");
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "I/Glimmerfen: Auth Result Callback name: onResult",
                               "I/t: one",
                               "I/t: two",
                               "I/t: ",
                           }));
}
