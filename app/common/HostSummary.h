#pragma once

#include <string>

/// The host's one line of JSON at exit: frame, design and visible sizes, content scale,
/// profile, search paths, frames run, resident memory and when frames were drawn, then the
/// game's state (GameHost::describe(): scene, state, score, best, egg, bestSaved); a member
/// with nothing to say is null. The desktop prints it on standard output, the page on the
/// browser's console.
std::string buildHostSummary(unsigned int frames);
