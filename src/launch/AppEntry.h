#pragma once

class GameApplication;

/// Creates the process's one GameApplication on the first call and returns it; later calls
/// return the same object. Both the native entry hook and the hosts (GameHost) start here.
GameApplication* brimbleCreateApplication();
