// The libraries the backend opens when first needed (SDL2_mixer with the audio device,
// SDL2_image on the first JPEG or picture written): a library that is missing, or is not
// the one asked for, is refused with the reason, and the system's own opens once.

#include "engine/sdl/internal/ImageLibrary.h"
#include "engine/sdl/internal/MixerLibrary.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

TEST(OpenedLibraries, OneMissingOrWithoutTheFunctionsAskedForIsRefusedWithTheReason) {
    using Open = std::function<bool(const char*, std::string&)>;
    const Open mixer = [](const char* name, std::string& error) {
        return engine::MixerLibrary::open(name, error) != nullptr;
    };
    const Open image = [](const char* name, std::string& error) {
        return engine::ImageLibrary::open(name, error) != nullptr;
    };
    struct Case {
        const char* what;
        const Open& open;
        const char* name;
        const char* reason;
    };
    const Case cases[] = {
        {"mixer", mixer, "libbrimble-no-such-mixer.so.0", "cannot open libbrimble-no-such-mixer"},
        {"image", image, "libbrimble-no-such-image.so.0", "cannot open libbrimble-no-such-image"},
        // A real library without the functions asked for.
        {"mixer", mixer, "libSDL2-2.0.so.0", "SDL2_mixer has no Mix_Init"},
        {"image", image, "libSDL2-2.0.so.0", "SDL2_image has no IMG_LoadJPG_RW"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(c.open(c.name, error)) << c.what << " from " << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

TEST(OpenedLibraries, TheSystemsImageLibraryOpensOnceWithEveryFunction) {
    std::string error;
    const engine::ImageLibrary* library = engine::ImageLibrary::get(error);
    ASSERT_NE(library, nullptr) << error;
    EXPECT_NE(library->loadJpgRw, nullptr);
    EXPECT_NE(library->savePngRw, nullptr);
    EXPECT_NE(library->saveJpgRw, nullptr);
    EXPECT_EQ(engine::ImageLibrary::get(error), library);
}

}  // namespace
