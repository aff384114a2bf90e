#pragma once

#include "engine/base/Color.h"
#include "engine/io/Image.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kitsupport {

/// Writes a `size` × `size` picture to full path `path` (PNG or JPEG by extension): a disk of
/// `color` touching the edges, fully transparent outside it.
inline bool writeDiskPicture(const std::string& path, int size, const engine::Color4B& color) {
    std::vector<unsigned char> rgba(static_cast<size_t>(size) * size * 4, 0);
    const float radius = size * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = x + 0.5f - radius;
            const float dy = y + 0.5f - radius;
            if (std::sqrt(dx * dx + dy * dy) <= radius) {
                unsigned char* pixel = &rgba[(static_cast<size_t>(y) * size + x) * 4];
                pixel[0] = color.r;
                pixel[1] = color.g;
                pixel[2] = color.b;
                pixel[3] = color.a;
            }
        }
    }
    engine::Image image;
    return image.initWithRawData(rgba.data(), size, size) && image.saveToFile(path, false);
}

/// The bytes of a `width` × `height` JPEG of one colour, as a picture service would send.
inline std::string jpegBytes(const std::string& scratchPath, int width, int height,
                             const engine::Color4B& color) {
    std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = color.r;
        rgba[i + 1] = color.g;
        rgba[i + 2] = color.b;
        rgba[i + 3] = 255;
    }
    engine::Image image;
    if (!image.initWithRawData(rgba.data(), width, height) ||
        !image.saveToFile(scratchPath, true)) {
        return {};
    }
    std::ifstream in(scratchPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace kitsupport
