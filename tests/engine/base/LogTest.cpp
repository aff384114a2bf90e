/*
 * Checks the two ways a log line leaves the engine: to the terminal, filtered by a threshold, and
 * to an installed sink, which hears every level. Both settings outlive the test that changes them,
 * so the fixture puts them back after each one.
 */
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Restores the terminal level and the sink a test changed.
class LogLevels : public ::testing::Test {
protected:
    void TearDown() override {
        // The sink's lambda refers to a vector local to the test body, which is gone by now, so
        // the sink must not stay installed.
        engine::setLogSink({});
        engine::setTerminalLogLevel(engine::LogLevel::Info);
    }
};

std::string terminalOutputAt(engine::LogLevel threshold) {
    engine::setTerminalLogLevel(threshold);
    ::testing::internal::CaptureStderr();
    engine::log("an info line %d", 1);
    engine::logWarning("a warning line %d", 2);
    engine::logError("an error line %d", 3);
    // This also ends the capture, which must happen before the next call starts another.
    return ::testing::internal::GetCapturedStderr();
}

}  // namespace

TEST_F(LogLevels, TheTerminalShowsWhatItsThresholdLetsThrough) {
    struct Case {
        engine::LogLevel threshold;
        const char* expected;
    };
    const Case cases[] = {
        {engine::LogLevel::Info, "an info line 1\na warning line 2\nan error line 3\n"},
        {engine::LogLevel::Warning, "a warning line 2\nan error line 3\n"},
        {engine::LogLevel::Error, "an error line 3\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(terminalOutputAt(c.threshold), c.expected);
    }
}

TEST_F(LogLevels, AnInstalledSinkHearsEveryLevelWhateverTheThreshold) {
    std::vector<std::string> lines;
    engine::setLogSink([&](const std::string& line) { lines.push_back(line); });
    engine::setTerminalLogLevel(engine::LogLevel::Error);
    engine::log("info");
    engine::logWarning("warning");
    engine::logError("error");
    EXPECT_EQ(lines, (std::vector<std::string>{"info", "warning", "error"}));
}
