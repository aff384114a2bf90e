#pragma once

#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <algorithm>
#include <string>
#include <vector>

// Small readers over the shared fixtures for the services tests.

inline bool hasLine(const testsupport::LogCapture& log, const std::string& line) {
    const auto lines = log.lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

inline bool anyLineContains(const testsupport::LogCapture& log, const std::string& text) {
    return log.countContaining({text}) > 0;
}

// The lines that start with `prefix`, in order.
inline std::vector<std::string> linesStartingWith(const testsupport::LogCapture& log,
                                                  const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& line : log.lines()) {
        if (line.rfind(prefix, 0) == 0) {
            out.push_back(line);
        }
    }
    return out;
}

// The folder with a trailing separator, as FileUtils keeps writable paths.
inline std::string folderOf(const testsupport::TempDir& dir) {
    return dir.path().empty() ? std::string() : dir.path() + "/";
}
