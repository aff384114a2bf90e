#pragma once

#include <string>

/// The host's one line of JSON at exit: frame, design and visible sizes, content scale,
/// profile, search paths and frames run, plus whatever the library's describeHostState()
/// adds (scene, state, score, best, egg); members it does not give are null.
std::string buildHostSummary(unsigned int frames);
