#pragma once

#include <SDL_image.h>

#include <memory>
#include <string>

namespace engine {

/// The SDL2_image functions the image codec calls, from the library opened at run time.
///
/// PNG pictures are decoded through libpng; SDL2_image serves JPEG pictures and writing
/// pictures out (screenshots, share pictures), which no launch needs before its first
/// frame. It brings libjpeg, libtiff and libwebp with theirs, eleven libraries and about
/// 2 ms of a launch, so it is opened the first time one of those is asked for. Thread-safe.
struct ImageLibrary {
    decltype(&IMG_LoadJPG_RW) loadJpgRw = nullptr;
    decltype(&IMG_SavePNG_RW) savePngRw = nullptr;
    decltype(&IMG_SaveJPG_RW) saveJpgRw = nullptr;

    /// The system's SDL2_image ("libSDL2_image-2.0.so.0"), opened on the first call and
    /// kept for the life of the process; null when it cannot be opened or lacks one of the
    /// functions above, with the reason in `error` (on every later call too).
    static const ImageLibrary* get(std::string& error);
    /// The library called `name` opened the same way and never closed; null, with the
    /// reason in `error`, when it cannot be opened or lacks a function.
    static std::unique_ptr<ImageLibrary> open(const char* name, std::string& error);
};

}  // namespace engine
