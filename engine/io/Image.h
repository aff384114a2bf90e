#pragma once

#include "engine/base/PicturePart.h"
#include "engine/base/Ref.h"
#include "engine/io/PictureGuard.h"

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

/// Decoded pixels in memory (RGBA8888, 4 bytes a pixel, rows top to bottom).
/// Loaders return [[nodiscard]] bool and leave the image empty on failure, with a log line.
/// Every picture the engine decodes comes through here, and is first looked at by
/// checkPicture (PictureGuard.h): a picture cut short or damaged, or larger than its limits
/// (by default 16384 pixels a side, 64 megapixels in all), never reaches the decoder.
class Image : public Ref {
public:
    Image();
    ~Image() override;

    /// Decodes PNG or JPEG bytes; garbage, truncated or empty data gives false.
    [[nodiscard]] bool initWithImageData(const unsigned char* data, size_t length);
    /// The same, refusing a picture beyond `limits` before it is decoded.
    [[nodiscard]] bool initWithImageData(const unsigned char* data, size_t length,
                                         const PictureLimits& limits);
    /// Decodes a picture file (full path, or a name found through FileUtils).
    [[nodiscard]] bool initWithImageFile(const std::string& path);
    /// The same, refusing a picture beyond `limits` before it is decoded.
    [[nodiscard]] bool initWithImageFile(const std::string& path, const PictureLimits& limits);
    /// Decodes only the middle `part` of a picture file; getPlacement() says where it lies.
    [[nodiscard]] bool initWithImageFile(const std::string& path, const PicturePart& part);
    /// Takes a copy of raw RGBA8888 pixels.
    [[nodiscard]] bool initWithRawData(const unsigned char* rgba, int width, int height);

    /// Writes the image; the extension (".png", ".jpg"/".jpeg", any case) picks the format.
    /// `isToRGB` drops the alpha channel (JPEG never has one). False on a bad name or a write
    /// error (a full disk included); the file appears whole under its name or not at all.
    [[nodiscard]] bool saveToFile(const std::string& path, bool isToRGB = true) const;

    /// Width in pixels; 0 when empty.
    int getWidth() const;
    /// Height in pixels; 0 when empty.
    int getHeight() const;
    /// Where the pixels lie in the picture they were decoded from (all of it but for a part).
    const PartPlacement& getPlacement() const { return m_placement; }
    /// The pixels, rows of width x 4 bytes; null when empty.
    const unsigned char* getData() const;
    /// Gives the pixels away whole, leaving the image empty: a texture takes a decoded
    /// picture's pixels without a copy.
    std::vector<unsigned char> takeData();

private:
    void clear();
    /// A picture file read whole, then decoded.
    bool decodeFile(const std::string& path, const PictureLimits& limits, const PicturePart& part);
    /// The one guarded decode; `source` (a path, or empty) is named in the log line.
    bool decode(const unsigned char* data, size_t length, const PictureLimits& limits,
                const std::string& source, const PicturePart& part = {});

    std::vector<unsigned char> m_pixels;
    int m_width = 0;
    int m_height = 0;
    PartPlacement m_placement;
};

}  // namespace engine
