/*
 * Turns PNG and JPEG bytes into packed RGBA pixels and back, wholly in memory. Decoding splits by
 * format: a PNG goes to png_decoder, which is handed the wanted part, while a JPEG is decoded
 * whole through the image library and cut by cutToMiddle() afterwards. Encoding lays a surface
 * over the caller's pixels, converts it to RGB where alpha is not wanted, and has the library
 * write into a stream that grows the caller's vector. A failure comes back as false with a text in
 * `error`, and each path frees the surfaces and streams it made.
 */
#include "engine/sdl/ImageCodec.h"

#include "engine/image/PngDecoder.h"
#include "engine/sdl/internal/ImageLibrary.h"

#include <SDL.h>

#include <climits>
#include <cstdint>
#include <cstring>

namespace engine {
namespace {

constexpr int kJpegQuality = 90;

// A surface over the caller's pixels (no copy): RGBA8888 in byte order.
SDL_Surface* wrapRgba(const unsigned char* rgba, int wide, int high) {
    // The const_cast is there because SDL takes a plain pointer; encode() only reads through it.
    // The pixels must outlive the surface, and freeing the surface leaves them alone. Rows are
    // packed, so a picture 100 pixels wide has a pitch of 400 bytes.
    return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(rgba), wide, high, 32,
                                              wide * 4, SDL_PIXELFORMAT_RGBA32);
}

// An SDL stream that appends to a byte buffer, so a picture is encoded whole in memory.
SDL_RWops* openBufferStream(std::vector<unsigned char>& buffer) {
    // The stream keeps a bare pointer to `buffer`, so the vector must outlive it.
    SDL_RWops* stream = SDL_AllocRW();
    if (stream == nullptr) {
        return nullptr;
    }
    stream->type = SDL_RWOPS_UNKNOWN;
    stream->hidden.unknown.data1 = &buffer;
    stream->hidden.unknown.data2 = nullptr;  // the position, as a number
    stream->size = [](SDL_RWops* rw) -> Sint64 {
        return static_cast<Sint64>(
            static_cast<std::vector<unsigned char>*>(rw->hidden.unknown.data1)->size());
    };
    stream->seek = [](SDL_RWops* rw, Sint64 offset, int whence) -> Sint64 {
        auto* bytes = static_cast<std::vector<unsigned char>*>(rw->hidden.unknown.data1);
        const auto position = reinterpret_cast<intptr_t>(rw->hidden.unknown.data2);
        // The offset counts from the start, the position or the end: with 100 bytes held,
        // RW_SEEK_END and -4 give position 96.
        const Sint64 base = whence == RW_SEEK_SET   ? 0
                            : whence == RW_SEEK_CUR ? static_cast<Sint64>(position)
                                                    : static_cast<Sint64>(bytes->size());
        if (base + offset < 0) {
            return SDL_SetError("seek before the start of a picture buffer");
        }
        rw->hidden.unknown.data2 = reinterpret_cast<void*>(static_cast<intptr_t>(base + offset));
        return base + offset;
    };
    // The stream is for writing only, so a read reports that nothing was read.
    stream->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    stream->write = [](SDL_RWops* rw, const void* data, size_t size, size_t count) -> size_t {
        auto* bytes = static_cast<std::vector<unsigned char>*>(rw->hidden.unknown.data1);
        const auto position =
            static_cast<size_t>(reinterpret_cast<intptr_t>(rw->hidden.unknown.data2));
        const size_t length = size * count;
        // Grows only when the write passes the end, so an encoder that seeks back overwrites in
        // place. With 100 bytes held, 8 bytes written at position 96 make it 104. After a seek
        // beyond the end, resize() fills the gap with zeros.
        if (bytes->size() < position + length) {
            bytes->resize(position + length);
        }
        std::memcpy(bytes->data() + position, data, length);
        rw->hidden.unknown.data2 =
            reinterpret_cast<void*>(static_cast<intptr_t>(position + length));
        // SDL expects the number of items written, not of bytes.
        return count;
    };
    // Frees the stream alone; the encoded bytes stay in the caller's vector.
    stream->close = [](SDL_RWops* rw) -> int {
        SDL_FreeRW(rw);
        return 0;
    };
    return stream;
}

// A JPEG through SDL_image, converted straight into the caller's pixels.
bool decodeJpeg(const unsigned char* data, size_t length, std::vector<unsigned char>& rgba,
                int& wide, int& high, std::string& error) {
    const ImageLibrary* library = ImageLibrary::get(error);
    if (library == nullptr) {
        error = "cannot decode the JPEG picture: " + error;
        return false;
    }
    // The cast cannot overflow: decode() has already refused lengths above INT_MAX.
    SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(length));
    SDL_Surface* decoded = nullptr;
    if (stream != nullptr) {
        decoded = library->loadJpgRw(stream);
        SDL_RWclose(stream);
    }
    if (decoded == nullptr) {
        error = std::string("cannot decode the JPEG picture: ") + SDL_GetError();
        return false;
    }
    // A grey JPEG has a palette, which a surface knows how to turn into colours.
    wide = decoded->w;
    high = decoded->h;
    rgba.resize(static_cast<size_t>(wide) * static_cast<size_t>(high) * 4);
    bool converted = false;
    // SDL_ConvertPixels() is told only a pixel format and cannot see a palette or a colour key, so
    // surfaces with either take the slower way through a converted copy.
    if (decoded->format->palette == nullptr && !SDL_HasColorKey(decoded)) {
        converted =
            SDL_ConvertPixels(wide, high, decoded->format->format, decoded->pixels, decoded->pitch,
                              SDL_PIXELFORMAT_RGBA32, rgba.data(), wide * 4) == 0;
    } else if (SDL_Surface* surface =
                   SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0)) {
        // Copied row by row because the surface's pitch may exceed wide * 4, while `rgba` has no
        // padding.
        for (int y = 0; y < high; ++y) {
            std::memcpy(rgba.data() + static_cast<size_t>(y) * wide * 4,
                        static_cast<const unsigned char*>(surface->pixels) +
                            static_cast<size_t>(y) * surface->pitch,
                        static_cast<size_t>(wide) * 4);
        }
        SDL_FreeSurface(surface);
        converted = true;
    }
    SDL_FreeSurface(decoded);
    if (!converted) {
        error = std::string("cannot convert the picture to RGBA: ") + SDL_GetError();
        // The swap gives the memory back, which clear() would not.
        std::vector<unsigned char>().swap(rgba);
        wide = high = 0;
        return false;
    }
    return true;
}

}  // namespace

bool ImageCodec::decode(Format format, const unsigned char* data, size_t length,
                        std::vector<unsigned char>& rgba, int& wide, int& high,
                        std::string& error) {
    PartPlacement kept;
    return decode(format, data, length, PicturePart{}, rgba, wide, high, kept, error);
}

bool ImageCodec::decode(Format format, const unsigned char* data, size_t length,
                        const PicturePart& part, std::vector<unsigned char>& rgba, int& wide,
                        int& high, PartPlacement& kept, std::string& error) {
    // Reset before the checks, so a call refused here leaves no placement from an earlier picture.
    kept = PartPlacement{};
    if (data == nullptr || length == 0 || length > static_cast<size_t>(INT_MAX)) {
        error = std::string("cannot decode the ") + (format == Format::Png ? "PNG" : "JPEG") +
                " picture: no data";
        return false;
    }
    if (format == Format::Png) {
        return png_decoder::decode(data, length, part, rgba, wide, high, kept, error);
    }
    if (!decodeJpeg(data, length, rgba, wide, high, error)) {
        return false;
    }
    // The whole JPEG is in `rgba` by now, so a small part does not lower the memory needed while
    // decoding.
    cutToMiddle(part, rgba, wide, high, kept);
    return true;
}

bool ImageCodec::encode(Format format, const unsigned char* rgba, int wide, int high,
                        bool dropAlpha, std::vector<unsigned char>& bytes, std::string& error) {
    // Emptied first, and again after a failed write, so `bytes` holds nothing whenever false is
    // returned.
    bytes.clear();
    const ImageLibrary* library = ImageLibrary::get(error);
    if (library == nullptr) {
        error = "cannot write the picture: " + error;
        return false;
    }
    SDL_Surface* pixels =
        rgba != nullptr && wide > 0 && high > 0 ? wrapRgba(rgba, wide, high) : nullptr;
    if (pixels == nullptr) {
        error = "cannot convert the picture";
        return false;
    }
    SDL_Surface* toWrite = pixels;
    // From here `toWrite` is either `pixels` itself or a second surface; the clean-up at the end
    // compares the two so that neither is freed twice.
    if (dropAlpha || format == Format::Jpeg) {
        toWrite = SDL_ConvertSurfaceFormat(pixels, SDL_PIXELFORMAT_RGB24, 0);
        if (toWrite == nullptr) {
            error = std::string("cannot convert the picture: ") + SDL_GetError();
            SDL_FreeSurface(pixels);
            return false;
        }
    }
    SDL_RWops* stream = openBufferStream(bytes);
    bool ok = stream != nullptr;
    if (ok) {
        // The 0 tells the library not to close the stream, which is closed once just below for
        // both formats.
        const int written = format == Format::Png
                                ? library->savePngRw(toWrite, stream, 0)
                                : library->saveJpgRw(toWrite, stream, 0, kJpegQuality);
        SDL_RWclose(stream);
        ok = written == 0 && !bytes.empty();
    }
    if (!ok) {
        error = SDL_GetError();
        bytes.clear();
    }
    if (toWrite != pixels) {
        SDL_FreeSurface(toWrite);
    }
    SDL_FreeSurface(pixels);
    return ok;
}

}  // namespace engine
