#pragma once

#include "engine/base/Log.h"

#include <string>

// The engine logs every input it refuses; printing those lines would take most of a fuzzer's
// time. Called at the top of every input, it installs a discarding sink the first time.
inline void silenceEngineLog() {
    static const bool silenced = [] {
        engine::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)silenced;
}
