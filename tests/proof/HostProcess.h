#pragma once

#include "support/ChildProcess.h"
#include "support/TempDir.h"

#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace proof {

/// How one run of the desktop program ended.
using HostRun = testsupport::Finished;
using testsupport::readFile;

inline std::string builtAssets() {
    return std::string(std::getenv("BRIMBLE_BUILD_DIR")) + "/assets";
}

/// Runs the desktop program with `arguments`, its output in files of `dir`, with
/// `environment` changed. A run still going after `deadline` is killed and reported as hung.
inline HostRun runHost(const std::vector<std::string>& arguments, const testsupport::TempDir& dir,
                       std::chrono::seconds deadline = std::chrono::seconds(60),
                       const std::map<std::string, std::optional<std::string>>& environment = {}) {
    testsupport::Launch launch;
    launch.program = BRIMBLE_HOST_PATH;
    launch.arguments = arguments;
    launch.environment = environment;
    return testsupport::run(launch, dir, "host", deadline);
}

}  // namespace proof
