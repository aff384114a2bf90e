#pragma once

// The desktop program, run as a person or a script runs it. A test that includes this
// defines BRIMBLE_HOST_PATH (the program this tree built) and runs under ctest, which sets
// BRIMBLE_BUILD_DIR.

#include "support/ChildProcess.h"
#include "support/TempDir.h"

#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#ifndef BRIMBLE_HOST_PATH
#error "define BRIMBLE_HOST_PATH as the desktop program: $<TARGET_FILE:brimble_desktop>"
#endif

namespace testsupport {

/// How one run of the desktop program ended.
using HostRun = Finished;

/// The assets this tree built (BRIMBLE_BUILD_DIR/assets).
inline std::string builtAssets() {
    const char* build = std::getenv("BRIMBLE_BUILD_DIR");
    return std::string(build != nullptr ? build : ".") + "/assets";
}

/// A start of the desktop program with `arguments`, in this process's environment.
inline Launch hostLaunch(std::vector<std::string> arguments) {
    Launch launch;
    launch.program = BRIMBLE_HOST_PATH;
    launch.arguments = std::move(arguments);
    return launch;
}

/// Runs the desktop program with `arguments` to its end, its output in files of `dir`, with
/// `environment` changed. A run still going after `deadline` is killed and reported as hung.
inline HostRun runHost(const std::vector<std::string>& arguments, const TempDir& dir,
                       std::chrono::seconds deadline = std::chrono::seconds(60),
                       const std::map<std::string, std::optional<std::string>>& environment = {}) {
    Launch launch = hostLaunch(arguments);
    launch.environment = environment;
    return run(launch, dir, "host", deadline);
}

}  // namespace testsupport
