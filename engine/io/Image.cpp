#include "engine/io/Image.h"

#include "engine/base/Log.h"
#include "engine/io/AtomicWrite.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PictureGuard.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <vector>

namespace engine {
namespace {

constexpr long long kMaxSide = PictureLimits().maxWidth;
constexpr long long kMaxPixels = PictureLimits().maxPixels;

constexpr int kJpegQuality = 90;

enum class Format { Unknown, Png, Jpeg };

Format formatForPath(const std::string& path) {
    size_t dot = path.find_last_of('.');
    size_t slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return Format::Unknown;
    }
    std::string extension = path.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == "png") {
        return Format::Png;
    }
    if (extension == "jpg" || extension == "jpeg") {
        return Format::Jpeg;
    }
    return Format::Unknown;
}

// An SDL stream that appends to a byte buffer, so a picture is encoded whole in memory and
// then written to its file in one checked step.
SDL_RWops* openBufferStream(std::vector<unsigned char>& buffer) {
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
        const Sint64 base = whence == RW_SEEK_SET   ? 0
                            : whence == RW_SEEK_CUR ? static_cast<Sint64>(position)
                                                    : static_cast<Sint64>(bytes->size());
        if (base + offset < 0) {
            return SDL_SetError("seek before the start of a picture buffer");
        }
        rw->hidden.unknown.data2 = reinterpret_cast<void*>(static_cast<intptr_t>(base + offset));
        return base + offset;
    };
    stream->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    stream->write = [](SDL_RWops* rw, const void* data, size_t size, size_t count) -> size_t {
        auto* bytes = static_cast<std::vector<unsigned char>*>(rw->hidden.unknown.data1);
        const auto position =
            static_cast<size_t>(reinterpret_cast<intptr_t>(rw->hidden.unknown.data2));
        const size_t length = size * count;
        if (bytes->size() < position + length) {
            bytes->resize(position + length);
        }
        std::memcpy(bytes->data() + position, data, length);
        rw->hidden.unknown.data2 =
            reinterpret_cast<void*>(static_cast<intptr_t>(position + length));
        return count;
    };
    stream->close = [](SDL_RWops* rw) -> int {
        SDL_FreeRW(rw);
        return 0;
    };
    return stream;
}

}  // namespace

Image::Image() = default;

Image::~Image() {
    SDL_FreeSurface(m_surface);
}

bool Image::initWithImageData(const unsigned char* data, size_t length) {
    return initWithImageData(data, length, PictureLimits());
}

bool Image::initWithImageData(const unsigned char* data, size_t length,
                              const PictureLimits& limits) {
    return decode(data, length, limits, "");
}

bool Image::decode(const unsigned char* data, size_t length, const PictureLimits& limits,
                   const std::string& source) {
    SDL_FreeSurface(m_surface);
    m_surface = nullptr;
    const std::string prefix = source.empty() ? "Image: " : "Image: \"" + source + "\": ";
    // Every picture, from a file or from memory, is looked at before the decoder sees it.
    const PictureCheck check = checkPicture(data, length, limits);
    if (!check.isSafe()) {
        log("%s%s", prefix.c_str(), check.problem.c_str());
        return false;
    }
    if (length > static_cast<size_t>(INT32_MAX)) {
        log("%srefused %zu bytes of picture data", prefix.c_str(), length);
        return false;
    }
    const Format format = check.format == PictureFormat::Png ? Format::Png : Format::Jpeg;
    SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(length));
    SDL_Surface* decoded = nullptr;
    if (stream != nullptr) {
        decoded = format == Format::Png ? IMG_LoadPNG_RW(stream) : IMG_LoadJPG_RW(stream);
        SDL_RWclose(stream);
    }
    if (decoded == nullptr) {
        log("%scannot decode the %s picture: %s", prefix.c_str(),
            format == Format::Png ? "PNG" : "JPEG", SDL_GetError());
        return false;
    }
    m_surface = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (m_surface == nullptr) {
        log("%scannot convert the picture to RGBA: %s", prefix.c_str(), SDL_GetError());
        return false;
    }
    return true;
}

bool Image::initWithImageFile(const std::string& path) {
    return initWithImageFile(path, PictureLimits());
}

bool Image::initWithImageFile(const std::string& path, const PictureLimits& limits) {
    std::vector<unsigned char> data = FileUtils::getInstance()->getDataFromFile(path);
    if (data.empty()) {
        SDL_FreeSurface(m_surface);
        m_surface = nullptr;
        log("Image: cannot read the picture file \"%s\"", path.c_str());
        return false;
    }
    return decode(data.data(), data.size(), limits, path);
}

bool Image::initWithRawData(const unsigned char* rgba, int width, int height) {
    SDL_FreeSurface(m_surface);
    m_surface = nullptr;
    if (rgba == nullptr || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
        static_cast<long long>(width) * height > kMaxPixels) {
        log("Image: refused raw pixels of %d x %d", width, height);
        return false;
    }
    m_surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (m_surface == nullptr) {
        log("Image: cannot hold %d x %d pixels: %s", width, height, SDL_GetError());
        return false;
    }
    size_t rowBytes = static_cast<size_t>(width) * 4;
    auto* target = static_cast<unsigned char*>(m_surface->pixels);
    for (int y = 0; y < height; ++y) {
        std::memcpy(target + static_cast<size_t>(y) * m_surface->pitch, rgba + y * rowBytes,
                    rowBytes);
    }
    return true;
}

bool Image::saveToFile(const std::string& path, bool isToRGB) const {
    if (m_surface == nullptr) {
        log("Image: nothing to save to \"%s\": the image is empty", path.c_str());
        return false;
    }
    Format format = formatForPath(path);
    if (format == Format::Unknown) {
        log("Image: cannot save \"%s\": the name must end in .png, .jpg or .jpeg", path.c_str());
        return false;
    }
    // JPEG has no alpha channel, whatever the caller asked for.
    SDL_Surface* toWrite = m_surface;
    SDL_Surface* converted = nullptr;
    if (isToRGB || format == Format::Jpeg) {
        converted = SDL_ConvertSurfaceFormat(m_surface, SDL_PIXELFORMAT_RGB24, 0);
        if (converted == nullptr) {
            log("Image: cannot convert the picture for \"%s\": %s", path.c_str(), SDL_GetError());
            return false;
        }
        toWrite = converted;
    }

    // Encoded in memory first, then written beside the target and renamed over it: a reader
    // (or a crash) never meets a half-written picture under the real name, and a full disk
    // fails the save instead of leaving a cut-short file.
    std::vector<unsigned char> encoded;
    SDL_RWops* stream = openBufferStream(encoded);
    bool ok = stream != nullptr;
    if (ok) {
        const int written = format == Format::Png
                                ? IMG_SavePNG_RW(toWrite, stream, 0)
                                : IMG_SaveJPG_RW(toWrite, stream, 0, kJpegQuality);
        SDL_RWclose(stream);
        ok = written == 0 && !encoded.empty();
        if (!ok) {
            log("Image: cannot encode \"%s\": %s", path.c_str(), SDL_GetError());
        }
    }
    std::string problem;
    if (ok && !writeFileAtomically(path, encoded.data(), encoded.size(), &problem)) {
        log("Image: %s", problem.c_str());
        ok = false;
    }
    SDL_FreeSurface(converted);
    return ok;
}

int Image::getWidth() const {
    return m_surface != nullptr ? m_surface->w : 0;
}

int Image::getHeight() const {
    return m_surface != nullptr ? m_surface->h : 0;
}

const unsigned char* Image::getData() const {
    return m_surface != nullptr ? static_cast<const unsigned char*>(m_surface->pixels) : nullptr;
}

}  // namespace engine
