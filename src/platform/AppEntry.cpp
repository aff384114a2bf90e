#include "platform/AppEntry.h"

#include "shell/GameApplication.h"

GameApplication* brimbleCreateApplication() {
    // Built on the first call and never destroyed: the application lives until the process
    // ends, and both the native entry hook and the desktop host may ask for it.
    static GameApplication* application = new GameApplication();
    return application;
}
