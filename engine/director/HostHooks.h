#pragma once

#include <string>

namespace engine {

class Application;

// Hooks a host program looks for in the library it runs. Both are optional and declared
// weak: a host checks the function's address and does without when it is null, and a
// library defines them as ordinary functions.

/// Makes the application object of the process; the desktop host calls it once, before
/// Application::run(). Without it the host runs an empty scene.
Application* createHostApplication() __attribute__((weak));

/// Extra members for the host's one-line JSON summary, as the text of one JSON object
/// (for example {"scene":"home","score":0}); they replace the host's own members of the
/// same name. Called on the main thread after the last frame.
std::string describeHostState() __attribute__((weak));

}  // namespace engine
