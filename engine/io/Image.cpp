#include "engine/io/Image.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/sdl/ImageCodec.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace engine {
namespace {

// Pictures come from the network (avatars), so a header that claims a huge size is turned
// away before the decoder tries to allocate for it.
constexpr long long kMaxSide = 16384;
constexpr long long kMaxPixels = 8192LL * 8192LL;

enum class Format { Unknown, Png, Jpeg };

unsigned readBigEndian(const unsigned char* bytes, int count) {
    unsigned value = 0;
    for (int i = 0; i < count; ++i) {
        value = (value << 8) | bytes[i];
    }
    return value;
}

// Finds the format from the signature and the size from the header, without decoding.
Format sniff(const unsigned char* data, size_t length, long long& width, long long& height) {
    static const unsigned char pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (length >= 24 && std::memcmp(data, pngSignature, 8) == 0 &&
        std::memcmp(data + 12, "IHDR", 4) == 0) {
        width = readBigEndian(data + 16, 4);
        height = readBigEndian(data + 20, 4);
        return Format::Png;
    }
    if (length >= 4 && data[0] == 0xff && data[1] == 0xd8 && data[2] == 0xff) {
        size_t pos = 2;
        while (pos + 4 <= length) {
            if (data[pos] != 0xff) {
                return Format::Unknown;
            }
            unsigned char marker = data[pos + 1];
            if (marker == 0xff) {  // fill byte before a marker
                ++pos;
                continue;
            }
            if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8)) {  // markers without a length
                pos += 2;
                continue;
            }
            size_t segment = readBigEndian(data + pos + 2, 2);
            bool isFrame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 &&
                           marker != 0xcc;
            if (isFrame) {
                if (pos + 9 > length) {
                    return Format::Unknown;
                }
                height = readBigEndian(data + pos + 5, 2);
                width = readBigEndian(data + pos + 7, 2);
                return Format::Jpeg;
            }
            if (segment < 2) {
                return Format::Unknown;
            }
            pos += 2 + segment;
        }
    }
    return Format::Unknown;
}

// The backend's PNG reader does not stop at the end of its stream: on a PNG whose chunks run
// past the data it loops for ever. So the chunk chain is walked first, and only a PNG whose
// every chunk, up to and including IEND, lies within the data reaches the decoder.
bool pngChunksFit(const unsigned char* data, size_t length) {
    size_t pos = 8;
    while (pos + 12 <= length) {
        const size_t chunk = 12 + static_cast<size_t>(readBigEndian(data + pos, 4));
        if (chunk > length - pos) {
            return false;
        }
        if (std::memcmp(data + pos + 4, "IEND", 4) == 0) {
            return true;
        }
        pos += chunk;
    }
    return false;
}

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

bool syncFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) {
        return false;
    }
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

ImageCodec::Format codecFormat(Format format) {
    return format == Format::Png ? ImageCodec::Format::Png : ImageCodec::Format::Jpeg;
}

}  // namespace

Image::Image() = default;

Image::~Image() = default;

void Image::clear() {
    m_pixels.clear();
    m_width = 0;
    m_height = 0;
}

bool Image::initWithImageData(const unsigned char* data, size_t length) {
    clear();
    if (data == nullptr || length == 0) {
        log("Image: no picture data to decode");
        return false;
    }
    long long width = 0;
    long long height = 0;
    Format format = sniff(data, length, width, height);
    if (format == Format::Unknown) {
        log("Image: %zu bytes are neither a PNG nor a JPEG picture", length);
        return false;
    }
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
        width * height > kMaxPixels) {
        log("Image: refused a picture of %lld x %lld pixels", width, height);
        return false;
    }
    if (length > static_cast<size_t>(INT32_MAX)) {
        log("Image: refused %zu bytes of picture data", length);
        return false;
    }
    if (format == Format::Png && !pngChunksFit(data, length)) {
        log("Image: the PNG picture of %zu bytes is cut short or damaged (its chunks run past the "
            "end)",
            length);
        return false;
    }
    std::string error;
    if (!ImageCodec::decode(codecFormat(format), data, length, m_pixels, m_width, m_height,
                            error)) {
        clear();
        log("Image: %s", error.c_str());
        return false;
    }
    return true;
}

bool Image::initWithImageFile(const std::string& path) {
    std::vector<unsigned char> data = FileUtils::getInstance()->getDataFromFile(path);
    if (data.empty()) {
        clear();
        log("Image: cannot read the picture file \"%s\"", path.c_str());
        return false;
    }
    return initWithImageData(data.data(), data.size());
}

bool Image::initWithRawData(const unsigned char* rgba, int width, int height) {
    clear();
    if (rgba == nullptr || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
        static_cast<long long>(width) * height > kMaxPixels) {
        log("Image: refused raw pixels of %d x %d", width, height);
        return false;
    }
    m_pixels.assign(rgba, rgba + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    m_width = width;
    m_height = height;
    return true;
}

bool Image::saveToFile(const std::string& path, bool isToRGB) const {
    if (m_pixels.empty()) {
        log("Image: nothing to save to \"%s\": the image is empty", path.c_str());
        return false;
    }
    Format format = formatForPath(path);
    if (format == Format::Unknown) {
        log("Image: cannot save \"%s\": the name must end in .png, .jpg or .jpeg", path.c_str());
        return false;
    }
    // Written beside the target and renamed over it, so a reader (or a crash) never meets a
    // half-written picture under the real name.
    std::string partial = path + ".part" + std::to_string(::getpid());
    std::string error;
    bool ok = ImageCodec::write(partial, codecFormat(format), m_pixels.data(), m_width, m_height,
                                isToRGB, error);
    if (ok && !syncFile(partial)) {
        error = std::strerror(errno);
        ok = false;
    }
    if (!ok) {
        log("Image: cannot write \"%s\": %s", path.c_str(), error.c_str());
    } else if (std::rename(partial.c_str(), path.c_str()) != 0) {
        log("Image: cannot write \"%s\": %s", path.c_str(), std::strerror(errno));
        ok = false;
    }
    if (!ok) {
        std::remove(partial.c_str());
    }
    return ok;
}

int Image::getWidth() const {
    return m_width;
}

int Image::getHeight() const {
    return m_height;
}

const unsigned char* Image::getData() const {
    return m_pixels.empty() ? nullptr : m_pixels.data();
}

}  // namespace engine
