/*
 * Checks how android::logPrint turns a priority, a tag and a printf-style message into log lines,
 * and which of them reach the terminal. The first two tests read the lines through LogCapture; the
 * last one captures stderr under two thresholds. The threshold outlasts a test, so the one that
 * changes it sets it to Info at its end.
 */
#include "sdk/android/AndroidLog.h"

#include "engine/base/Log.h"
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
        // A new capture for each case, so each list holds just that case's line.
        testsupport::LogCapture log;
        android::logPrint(c.priority, "Glimmerfen", "ready %d", 7);
        EXPECT_EQ(log.lines(), std::vector<std::string>{c.expected});
    }
}

TEST(AndroidLog, DropsTrailingNewlinesAndPrefixesEveryLine) {
    testsupport::LogCapture log;
    android::logPrint(LogPriority::Info, "Glimmerfen", "Auth Result Callback name: %s\n",
                      "onResult");
    // The newlines at the end are dropped before the text is split, so this gives two lines and no
    // empty ones.
    android::logPrint(LogPriority::Info, "t", "one\ntwo\n\n");
    // An empty message still gives one line, with nothing after the prefix.
    android::logPrint(LogPriority::Info, "t", "%s", "");
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "I/Glimmerfen: Auth Result Callback name: onResult",
                               "I/t: one",
                               "I/t: two",
                               "I/t: ",
                           }));
}

// A quiet terminal (the desktop's default) shows what the player should know: the warnings
// and errors of the Android log, word for word, and none of its information lines.
TEST(AndroidLog, WarningsAndErrorsReachAQuietTerminalAndTheRestWaitsForTheWholeLog) {
    const struct {
        LogPriority priority;
        bool shownQuiet;
    } cases[] = {
        {LogPriority::Verbose, false}, {LogPriority::Debug, false}, {LogPriority::Info, false},
        {LogPriority::Warn, true},     {LogPriority::Error, true},  {LogPriority::Fatal, true},
    };
    for (const auto& c : cases) {
        for (const engine::LogLevel threshold :
             {engine::LogLevel::Warning, engine::LogLevel::Info}) {
            engine::setTerminalLogLevel(threshold);
            ::testing::internal::CaptureStderr();
            android::logPrint(c.priority, "gpg", "line %d\nand more", 3);
            const std::string shown = ::testing::internal::GetCapturedStderr();
            // At Info everything is shown, even Verbose and Debug; at Warning only the last three
            // priorities are.
            const bool expected = c.shownQuiet || threshold == engine::LogLevel::Info;
            const std::string letter(1, android::priorityLetter(c.priority));
            // The second line of the message must carry the prefix too, or be missing along with
            // the first.
            EXPECT_EQ(shown,
                      expected ? letter + "/gpg: line 3\n" + letter + "/gpg: and more\n" : "")
                << letter;
        }
    }
    engine::setTerminalLogLevel(engine::LogLevel::Info);
}
