// SDL2_mixer is opened with the audio device, not at the start: this program does not link
// it, so the process holds the library only once the engine has opened it. A program of its
// own, because a process can load a library only once.

#include "engine/audio/AudioEngine.h"
#include "support/TempDir.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

bool mixerLoaded() {
    void* held = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (held != nullptr) {
        dlclose(held);  // only the reference just taken
    }
    return held != nullptr;
}

TEST(MixerLoad, TheLibraryLoadsWithTheDeviceAndNotBefore) {
    testsupport::TempDir dir;
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", dir.file("output.raw").c_str(), 1);
    ASSERT_FALSE(mixerLoaded()) << "linked into the program: a launch would load it";

    // As a launch makes it: the device waits for the first frame, and so does the library.
    engine::AudioEngine::deferDeviceToFirstFrame();
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    audio->preloadEffect("sounds/missing.wav");
    audio->setBackgroundMusicVolume(0.5f);
    EXPECT_FALSE(mixerLoaded()) << "loaded before the first frame";

    engine::AudioEngine::openDeferredDevice();
    EXPECT_TRUE(audio->hasDevice());
    EXPECT_TRUE(mixerLoaded());
    engine::AudioEngine::end();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
