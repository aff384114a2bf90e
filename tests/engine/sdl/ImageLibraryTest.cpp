// SDL2_image is opened when a JPEG is decoded or a picture written, not at the start; what
// it takes to refuse a library that is missing or is not SDL2_image.

#include "engine/sdl/ImageLibrary.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ImageLibrary, ALibraryThatIsMissingOrIsNotSdlImageIsRefusedWithTheReason) {
    struct Case {
        const char* name;
        const char* reason;
    };
    const Case cases[] = {
        {"libbrimble-no-such-image.so.0", "cannot open libbrimble-no-such-image.so.0"},
        {"libSDL2-2.0.so.0", "SDL2_image has no IMG_LoadJPG_RW"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(engine::ImageLibrary::open(c.name, error), nullptr) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
}

TEST(ImageLibrary, TheSystemsLibraryOpensOnceWithEveryFunction) {
    std::string error;
    const engine::ImageLibrary* library = engine::ImageLibrary::get(error);
    ASSERT_NE(library, nullptr) << error;
    EXPECT_NE(library->loadJpgRw, nullptr);
    EXPECT_NE(library->savePngRw, nullptr);
    EXPECT_NE(library->saveJpgRw, nullptr);
    EXPECT_EQ(engine::ImageLibrary::get(error), library);
}

}  // namespace
