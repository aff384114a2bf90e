/*
 * Turns PNG or JPEG bytes, picture files or raw RGBA pixels into one pixel buffer, and writes that
 * buffer back out as a picture file. The encoded loaders all end in decode(), which runs
 * checkPicture() before ImageCodec; raw pixels skip both and are checked against the default
 * limits instead. Each load starts from, or falls back to, an empty image, so a failed one also
 * discards the picture held before. Pixels, size and placement change together, and an empty pixel
 * buffer is what marks the image as empty.
 */
#include "engine/io/Image.h"

#include "engine/base/AtomicWrite.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PictureGuard.h"
#include "engine/sdl/ImageCodec.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {
namespace {

// Taken from the default PictureLimits, so raw pixels obey the same bounds as decoded pictures
// when those defaults change. This one bounds both width and height.
constexpr long long kMaxSide = PictureLimits().maxWidth;
constexpr long long kMaxPixels = PictureLimits().maxPixels;

enum class Format { Unknown, Png, Jpeg };

// Goes by the name alone, in any letter case: "shots/A.JPG" is Jpeg. A dot before the last slash
// belongs to a folder, so "v1.2/shot" is Unknown and not a file of type "2/shot".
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

// Anything but Png becomes Jpeg, Unknown included, so callers must rule Unknown out first, as
// saveToFile() does.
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
    m_placement = PartPlacement{};
}

bool Image::initWithImageData(const unsigned char* data, size_t length) {
    return initWithImageData(data, length, PictureLimits());
}

bool Image::initWithImageData(const unsigned char* data, size_t length,
                              const PictureLimits& limits) {
    return decode(data, length, limits, "");
}

// Clears first, so every early return leaves the image empty. An empty `source` means the bytes
// came from memory, and the log line then names no file.
bool Image::decode(const unsigned char* data, size_t length, const PictureLimits& limits,
                   const std::string& source, const PicturePart& part) {
    clear();
    const std::string prefix = source.empty() ? "Image: " : "Image: \"" + source + "\": ";
    // Every picture, from a file or from memory, is looked at before the decoder sees it:
    // the decoders trust their input.
    const PictureCheck check = checkPicture(data, length, limits);
    if (!check.isSafe()) {
        logWarning("%s%s", prefix.c_str(), check.problem.c_str());
        return false;
    }
    // Caps the input at 2147483647 bytes, whatever limits the caller passed.
    if (length > static_cast<size_t>(INT32_MAX)) {
        logWarning("%srefused %zu bytes of picture data", prefix.c_str(), length);
        return false;
    }
    const Format format = check.format == PictureFormat::Png ? Format::Png : Format::Jpeg;
    std::string error;
    if (!ImageCodec::decode(codecFormat(format), data, length, part, m_pixels, m_width, m_height,
                            m_placement, error)) {
        // A failed decode may already have written to the members passed to it; clearing them
        // keeps size and pixels in step.
        clear();
        logWarning("%s%s", prefix.c_str(), error.c_str());
        return false;
    }
    return true;
}

bool Image::initWithImageFile(const std::string& path) {
    return initWithImageFile(path, PictureLimits());
}

bool Image::initWithImageFile(const std::string& path, const PictureLimits& limits) {
    return decodeFile(path, limits, PicturePart{});
}

bool Image::initWithImageFile(const std::string& path, const PicturePart& part) {
    return decodeFile(path, PictureLimits(), part);
}

// An unreadable file and an empty one both arrive as no data and fail alike. decode() is not
// reached then, so the old picture has to be cleared here.
bool Image::decodeFile(const std::string& path, const PictureLimits& limits,
                       const PicturePart& part) {
    std::vector<unsigned char> data = FileUtils::getInstance()->getDataFromFile(path);
    if (data.empty()) {
        clear();
        logWarning("Image: cannot read the picture file \"%s\"", path.c_str());
        return false;
    }
    return decode(data.data(), data.size(), limits, path, part);
}

// `rgba` must hold width x height x 4 bytes and must not point into this image's own buffer, which
// is cleared and refilled here.
bool Image::initWithRawData(const unsigned char* rgba, int width, int height) {
    clear();
    // Both sides and the total must fit: 16384 x 4096 is exactly the 67108864 pixels allowed,
    // while 16384 x 4097 is refused though each side is within bounds.
    if (rgba == nullptr || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
        static_cast<long long>(width) * height > kMaxPixels) {
        logWarning("Image: refused raw pixels of %d x %d", width, height);
        return false;
    }
    m_pixels.assign(rgba, rgba + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    m_width = width;
    m_height = height;
    m_placement = PartPlacement{width, height, 0, 0};
    return true;
}

// Works through emptiness, name, encoding and writing in that order, so the target path is not
// touched until a complete encoded picture exists.
bool Image::saveToFile(const std::string& path, bool isToRGB) const {
    if (m_pixels.empty()) {
        logError("Image: nothing to save to \"%s\": the image is empty", path.c_str());
        return false;
    }
    Format format = formatForPath(path);
    if (format == Format::Unknown) {
        logError("Image: cannot save \"%s\": the name must end in .png, .jpg or .jpeg",
                 path.c_str());
        return false;
    }
    // Encoded in memory first, then written beside the target and renamed over it: a reader
    // (or a crash) never meets a half-written picture under the real name, and a full disk
    // fails the save instead of leaving a cut-short file.
    std::vector<unsigned char> encoded;
    std::string error;
    if (!ImageCodec::encode(codecFormat(format), m_pixels.data(), m_width, m_height, isToRGB,
                            encoded, error)) {
        logError("Image: cannot encode \"%s\": %s", path.c_str(), error.c_str());
        return false;
    }
    if (!writeFileAtomically(path, encoded.data(), encoded.size(), &error)) {
        logError("Image: %s", error.c_str());
        return false;
    }
    return true;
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

// The move takes over the buffer without copying it; clear() then resets size and placement too,
// so getWidth() cannot describe pixels that are gone.
std::vector<unsigned char> Image::takeData() {
    std::vector<unsigned char> pixels = std::move(m_pixels);
    clear();
    return pixels;
}

}  // namespace engine
