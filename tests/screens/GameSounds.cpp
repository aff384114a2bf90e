#include "screens/ScreenWorld.h"

// The sounds and the disk audio device, once for the whole program, before any test plays.
const ::testing::Environment* const kGameSounds =
    ::testing::AddGlobalTestEnvironment(new GameSoundsEnvironment);
