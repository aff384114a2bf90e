#include "launch/AppEntry.h"

#include "launch/GameApplication.h"

GameApplication* brimbleCreateApplication() {
    // Built on the first call and never destroyed: the application lives until the process
    // ends, and both the native entry hook and a host may ask for it.
    static GameApplication* application = new GameApplication();
    return application;
}
