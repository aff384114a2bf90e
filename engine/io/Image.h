#pragma once

#include "engine/base/Ref.h"

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

/// Decoded pixels in memory (RGBA8888, 4 bytes a pixel, rows top to bottom).
/// Loaders return [[nodiscard]] bool and leave the image empty on failure, with one log line.
/// Pictures larger than 16384 pixels a side or 64 megapixels in all are refused.
class Image : public Ref {
public:
    Image();
    ~Image() override;

    /// Decodes PNG or JPEG bytes; garbage, truncated or empty data gives false.
    [[nodiscard]] bool initWithImageData(const unsigned char* data, size_t length);
    /// Decodes a picture file (full path, or a name found through FileUtils).
    [[nodiscard]] bool initWithImageFile(const std::string& path);
    /// Takes a copy of raw RGBA8888 pixels.
    [[nodiscard]] bool initWithRawData(const unsigned char* rgba, int width, int height);

    /// Writes the image; the extension (".png", ".jpg"/".jpeg", any case) picks the format.
    /// `isToRGB` drops the alpha channel (JPEG never has one). False on a bad name or a write
    /// error; the file appears whole under its name or not at all.
    [[nodiscard]] bool saveToFile(const std::string& path, bool isToRGB = true) const;

    /// Width in pixels; 0 when empty.
    int getWidth() const;
    /// Height in pixels; 0 when empty.
    int getHeight() const;
    /// The pixels, rows of width x 4 bytes; null when empty.
    const unsigned char* getData() const;

private:
    void clear();

    std::vector<unsigned char> m_pixels;
    int m_width = 0;
    int m_height = 0;
};

}  // namespace engine
