/*
 * Loads SDL2_image at run time and fills a table of function pointers from it. open builds a table
 * for a named library, and get shares one such table across the process.
 */
#include "engine/sdl/internal/ImageLibrary.h"

#include "engine/sdl/SharedObject.h"

#include <mutex>

namespace engine {

std::unique_ptr<ImageLibrary> ImageLibrary::open(const char* name, std::string& error) {
    void* object = shared_object::open(name, error);
    if (object == nullptr) {
        return nullptr;
    }
    auto image = std::make_unique<ImageLibrary>();
    const char* library = "SDL2_image";
    // The chain stops at the first function that fails to bind, and the partly filled table is
    // then discarded.
    const bool bound =
        shared_object::bind(object, library, "IMG_LoadJPG_RW", image->loadJpgRw, error) &&
        shared_object::bind(object, library, "IMG_SavePNG_RW", image->savePngRw, error) &&
        shared_object::bind(object, library, "IMG_SaveJPG_RW", image->saveJpgRw, error);
    if (!bound) {
        shared_object::close(object);
        return nullptr;
    }
    return image;
}

const ImageLibrary* ImageLibrary::get(std::string& error) {
    static std::once_flag s_opened;
    static std::unique_ptr<ImageLibrary> s_library;
    static std::string s_error;
    // Concurrent first callers wait here until the one attempt ends; a failure is kept, not
    // retried.
    std::call_once(s_opened, [] { s_library = open("libSDL2_image-2.0.so.0", s_error); });
    error = s_error;
    return s_library.get();
}

}  // namespace engine
