/*
 * Feeds repeated lines to a RepeatedLog and compares what comes out: the first line or lines of a
 * run at once, then a single count of the rest when the run ends. A run ends when another kind is
 * added, at finish, or when the object is destroyed.
 */
#include "engine/base/RepeatedLog.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using engine::LogLevel;
using engine::RepeatedLog;

// What a RepeatedLog said, with the level of each line.
struct Heard {
    std::vector<std::pair<LogLevel, std::string>> lines;
    RepeatedLog::Say say() {
        // The returned function keeps a pointer to this Heard, which must therefore stay in place
        // and outlive the log that calls it.
        return [this](LogLevel level, const std::string& line) { lines.emplace_back(level, line); };
    }
};

}  // namespace

TEST(RepeatedLog, SaysTheFirstOfARunAndItsCountWhenTheRunEnds) {
    Heard heard;
    RepeatedLog log(heard.say());
    for (int i = 0; i < 723; ++i) {
        log.add(LogLevel::Error, "disk full");
    }
    EXPECT_EQ(heard.lines.size(), 1u);
    // Of 723 adds the first was said, so 722 are held back.
    EXPECT_EQ(log.getCounted(), 722u);
    log.add(LogLevel::Warning, "locked");  // another kind ends the run
    log.add(LogLevel::Warning, "locked");
    log.finish();
    log.finish();                           // nothing more to say
    log.add(LogLevel::Error, "disk full");  // a new run after the end says its line again
    const std::vector<std::pair<LogLevel, std::string>> expected = {
        {LogLevel::Error, "disk full"}, {LogLevel::Error, "722 more like it: disk full"},
        {LogLevel::Warning, "locked"},  {LogLevel::Warning, "1 more like it: locked"},
        {LogLevel::Error, "disk full"},
    };
    EXPECT_EQ(heard.lines, expected);
}

TEST(RepeatedLog, NamesTheFirstFewLinesOfAKindThenCountsAndSaysTheCountWhenItGoes) {
    testsupport::LogCapture captured;
    {
        // The inner scope destroys the log before the lines are read, which brings out the count:
        // 10 added less 3 said leaves 7.
        RepeatedLog log({}, 3);
        for (int line = 1; line <= 10; ++line) {
            log.add(LogLevel::Warning, "bad line", "line " + std::to_string(line) + " is bad");
        }
    }
    EXPECT_EQ(captured.lines(),
              (std::vector<std::string>{"line 1 is bad", "line 2 is bad", "line 3 is bad",
                                        "7 more like it: bad line"}));
}
