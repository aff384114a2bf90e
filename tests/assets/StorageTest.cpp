// How the built pictures are stored: the asset build writes every render again with its rows
// unfiltered and not interlaced, because undoing the renderer's row filters was half of a
// launch's picture decoding. A render that skipped that step would still look right and
// only start slower, so the files themselves are read here: each chunk, the joined image
// data inflated, and the filter byte at the head of every row.

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* const kFolders[] = {"",       "iphonesd", "iphone4",     "iphone5", "iphone6",
                                "ipadsd", "ipadhd",   "iphone6plus", "tabpro84"};

uint32_t bigEndian(const std::vector<unsigned char>& bytes, size_t at) {
    return (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) |
           (uint32_t{bytes[at + 2]} << 8) | uint32_t{bytes[at + 3]};
}

// What is wrong with how the PNG at `path` is stored; empty when every row is unfiltered.
std::string storageFault(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)),
                                           std::istreambuf_iterator<char>());
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < 8 || !std::equal(signature, signature + 8, bytes.begin())) {
        return "not a PNG";
    }
    uint32_t width = 0;
    uint32_t height = 0;
    unsigned bitsPerPixel = 0;
    std::vector<unsigned char> compressed;
    for (size_t at = 8; at + 12 <= bytes.size();) {
        const uint32_t length = bigEndian(bytes, at);
        const std::string type(bytes.begin() + static_cast<long>(at) + 4,
                               bytes.begin() + static_cast<long>(at) + 8);
        const size_t data = at + 8;
        if (data + length + 4 > bytes.size()) {
            return "a chunk runs past the end";
        }
        if (type == "IHDR") {
            width = bigEndian(bytes, data);
            height = bigEndian(bytes, data + 4);
            const unsigned depth = bytes[data + 8];
            const unsigned channels[] = {1, 0, 3, 1, 2, 0, 4};
            const unsigned colourType = bytes[data + 9];
            bitsPerPixel = colourType < 7 ? depth * channels[colourType] : 0;
            if (bytes[data + 12] != 0) {
                return "interlaced";
            }
        } else if (type == "IDAT") {
            compressed.insert(compressed.end(), bytes.begin() + static_cast<long>(data),
                              bytes.begin() + static_cast<long>(data + length));
        }
        at = data + length + 4;
    }
    if (width == 0 || height == 0 || bitsPerPixel == 0) {
        return "no usable header";
    }
    const size_t rowBytes = 1 + (static_cast<size_t>(width) * bitsPerPixel + 7) / 8;
    std::vector<unsigned char> rows(rowBytes * height);
    uLongf inflated = rows.size();
    if (uncompress(rows.data(), &inflated, compressed.data(), compressed.size()) != Z_OK ||
        inflated != rows.size()) {
        return "its image data does not inflate to its rows";
    }
    for (uint32_t y = 0; y < height; ++y) {
        if (const unsigned filter = rows[y * rowBytes]; filter != 0) {
            return "row " + std::to_string(y) + " has filter " + std::to_string(filter);
        }
    }
    return "";
}

TEST(PictureStorage, EveryBuiltPictureHasUnfilteredRows) {
    const char* build = std::getenv("BRIMBLE_BUILD_DIR");
    const fs::path assets = fs::path(build != nullptr ? build : ".") / "assets";
    int pictures = 0;
    for (const char* folder : kFolders) {
        for (const fs::directory_entry& entry : fs::directory_iterator(assets / folder)) {
            if (entry.path().extension() != ".png") {
                continue;
            }
            ++pictures;
            EXPECT_EQ(storageFault(entry.path()), "") << entry.path();
        }
    }
    // Every folder holds the game's 25 pictures.
    EXPECT_EQ(pictures, 25 * static_cast<int>(std::size(kFolders)));
}

}  // namespace
