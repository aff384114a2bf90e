#include "engine/sdl/ImageCodec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <climits>
#include <cstring>

namespace engine {
namespace {

constexpr int kJpegQuality = 90;

// A surface over the caller's pixels (no copy): RGBA8888 in byte order.
SDL_Surface* wrapRgba(const unsigned char* rgba, int wide, int high) {
    return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(rgba), wide, high, 32,
                                              wide * 4, SDL_PIXELFORMAT_RGBA32);
}

}  // namespace

bool ImageCodec::decode(Format format, const unsigned char* data, size_t length,
                        std::vector<unsigned char>& rgba, int& wide, int& high,
                        std::string& error) {
    const char* name = format == Format::Png ? "PNG" : "JPEG";
    if (data == nullptr || length == 0 || length > static_cast<size_t>(INT_MAX)) {
        error = std::string("cannot decode the ") + name + " picture: no data";
        return false;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(length));
    SDL_Surface* decoded = nullptr;
    if (stream != nullptr) {
        decoded = format == Format::Png ? IMG_LoadPNG_RW(stream) : IMG_LoadJPG_RW(stream);
        SDL_RWclose(stream);
    }
    if (decoded == nullptr) {
        error = std::string("cannot decode the ") + name + " picture: " + SDL_GetError();
        return false;
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (converted == nullptr) {
        error = std::string("cannot convert the picture to RGBA: ") + SDL_GetError();
        return false;
    }
    const size_t rowBytes = static_cast<size_t>(converted->w) * 4;
    rgba.resize(rowBytes * static_cast<size_t>(converted->h));
    const auto* source = static_cast<const unsigned char*>(converted->pixels);
    for (int y = 0; y < converted->h; ++y) {
        std::memcpy(rgba.data() + static_cast<size_t>(y) * rowBytes,
                    source + static_cast<size_t>(y) * converted->pitch, rowBytes);
    }
    wide = converted->w;
    high = converted->h;
    SDL_FreeSurface(converted);
    return true;
}

bool ImageCodec::write(const std::string& path, Format format, const unsigned char* rgba, int wide,
                       int high, bool dropAlpha, std::string& error) {
    SDL_Surface* pixels =
        rgba != nullptr && wide > 0 && high > 0 ? wrapRgba(rgba, wide, high) : nullptr;
    if (pixels == nullptr) {
        error = "cannot convert the picture";
        return false;
    }
    SDL_Surface* toWrite = pixels;
    if (dropAlpha || format == Format::Jpeg) {
        toWrite = SDL_ConvertSurfaceFormat(pixels, SDL_PIXELFORMAT_RGB24, 0);
        if (toWrite == nullptr) {
            error = std::string("cannot convert the picture: ") + SDL_GetError();
            SDL_FreeSurface(pixels);
            return false;
        }
    }
    SDL_RWops* stream = SDL_RWFromFile(path.c_str(), "wb");
    bool ok = stream != nullptr;
    if (ok) {
        const int written = format == Format::Png
                                ? IMG_SavePNG_RW(toWrite, stream, 0)
                                : IMG_SaveJPG_RW(toWrite, stream, 0, kJpegQuality);
        const int closed = SDL_RWclose(stream);
        ok = written == 0 && closed == 0;
    }
    if (!ok) {
        error = SDL_GetError();
    }
    if (toWrite != pixels) {
        SDL_FreeSurface(toWrite);
    }
    SDL_FreeSurface(pixels);
    return ok;
}

}  // namespace engine
