#pragma once

// The proof tests' names for the shared host runner.

#include "support/HostProcess.h"

namespace proof {

using testsupport::builtAssets;
using testsupport::HostRun;
using testsupport::readFile;
using testsupport::runHost;

}  // namespace proof
