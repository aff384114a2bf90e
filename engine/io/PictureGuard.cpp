/*
 * Finds a picture's format and claimed size by reading its headers in place. checkPicture()
 * chooses a walker by the leading bytes; the walker writes the size into the shared PictureCheck
 * and returns a problem text, empty when it found nothing wrong. The size is then held against the
 * limits, and a breach there replaces the walker's text.
 */
#include "engine/io/PictureGuard.h"

#include <cstdint>
#include <cstring>

namespace engine {
namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr size_t kPngChunkOverhead = 12;  // length, type, CRC
constexpr uint32_t kPngMaxChunkLength = 0x7fffffffu;

// The caller must have made sure that `count` bytes are there. More than 4 would push the first
// ones out of the result; the bytes 01 00 give 256.
uint32_t readBigEndian(const unsigned char* bytes, int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) {
        value = (value << 8) | bytes[i];
    }
    return value;
}

bool isChunkType(const unsigned char* type) {
    for (int i = 0; i < 4; ++i) {
        const unsigned char c = type[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) {
            return false;
        }
    }
    return true;
}

// The chain from the first chunk (which must be an IHDR of 13 bytes) to IEND.
std::string walkPngChunks(const unsigned char* data, size_t length, PictureCheck& check) {
    size_t pos = sizeof kPngSignature;
    // The length test comes first because the reads after it rely on it: 8 signature bytes, 12 of
    // overhead and 13 of content make 33 the least that can pass.
    if (length < pos + kPngChunkOverhead + 13 || readBigEndian(data + pos, 4) != 13 ||
        std::memcmp(data + pos + 4, "IHDR", 4) != 0) {
        return "the PNG picture has no valid header (IHDR)";
    }
    // Stored before the chain is walked, so a PNG damaged further on still has a size to judge.
    check.width = readBigEndian(data + pos + 8, 4);
    check.height = readBigEndian(data + pos + 12, 4);
    while (pos + kPngChunkOverhead <= length) {
        const uint32_t chunkLength = readBigEndian(data + pos, 4);
        if (chunkLength > kPngMaxChunkLength || !isChunkType(data + pos + 4)) {
            return "the PNG picture is damaged (a chunk at byte " + std::to_string(pos) +
                   " is not one)";
        }
        // Cannot wrap even where size_t has 32 bits, as the chunk length was capped above.
        const size_t chunk = kPngChunkOverhead + chunkLength;
        // Compared with what remains, so no sum can overflow; the loop condition keeps the
        // subtraction from going below zero. At byte 33 of 100, 67 bytes remain, and a chunk of 60
        // needs 72, so the picture counts as cut short.
        if (chunk > length - pos) {
            break;
        }
        // Reached only when the whole IEND chunk fits, its CRC included. CRC values are not
        // compared, and bytes after IEND are ignored.
        if (std::memcmp(data + pos + 4, "IEND", 4) == 0) {
            return {};
        }
        // At least 12 each time, so the walk always ends.
        pos += chunk;
    }
    return "the PNG picture of " + std::to_string(length) +
           " bytes is cut short (its chunks run past the end)";
}

// JPEG segments up to the first frame header, which holds the size.
std::string readJpegSize(const unsigned char* data, size_t length, PictureCheck& check) {
    size_t pos = 2;
    while (pos + 4 <= length) {
        if (data[pos] != 0xff) {
            break;
        }
        const unsigned char marker = data[pos + 1];
        if (marker == 0xff) {  // fill byte before a marker
            // One byte only: the second 0xff may itself begin the real marker.
            ++pos;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8)) {  // markers without a length
            pos += 2;
            continue;
        }
        const size_t segment = readBigEndian(data + pos + 2, 2);
        // C4, C8 and CC lie inside the frame range but are not frame headers, so their bytes must
        // not be read as a size.
        const bool isFrame =
            marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (isFrame) {
            if (pos + 9 > length) {
                break;
            }
            // Height comes before width in a JPEG frame, after the marker (2 bytes), the length
            // (2) and the sample precision (1).
            check.height = readBigEndian(data + pos + 5, 2);
            check.width = readBigEndian(data + pos + 7, 2);
            return {};
        }
        // The length counts its own two bytes, so less than 2 is impossible in a valid segment.
        if (segment < 2) {
            break;
        }
        // The marker's two bytes are not in the length: a segment of 16 moves on by 18. A jump
        // past the end stops the loop and gives the error below.
        pos += 2 + segment;
    }
    return "the JPEG picture of " + std::to_string(length) + " bytes has no readable frame header";
}

}  // namespace

PictureCheck checkPicture(const unsigned char* data, size_t length, const PictureLimits& limits) {
    PictureCheck check;
    if (data == nullptr || length == 0) {
        check.problem = "no picture data";
        return check;
    }
    if (length >= sizeof kPngSignature && std::memcmp(data, kPngSignature, 8) == 0) {
        check.format = PictureFormat::Png;
        check.problem = walkPngChunks(data, length, check);
    } else if (length >= 3 && data[0] == 0xff && data[1] == 0xd8 && data[2] == 0xff) {
        check.format = PictureFormat::Jpeg;
        check.problem = readJpegSize(data, length, check);
    } else {
        check.problem = std::to_string(length) + " bytes are neither a PNG nor a JPEG picture";
        return check;
    }
    // With no size read, the walker's own text says more than "0 x 0" would. A damaged PNG whose
    // width is known goes on to the size check.
    if (!check.problem.empty() && check.width == 0) {
        return check;
    }
    // The size is judged first: a picture too large is refused for that, whatever else.
    if (check.width <= 0 || check.height <= 0 || check.width > limits.maxWidth ||
        check.height > limits.maxHeight || check.width * check.height > limits.maxPixels) {
        check.problem = "refused a picture of " + std::to_string(check.width) + " x " +
                        std::to_string(check.height) +
                        " pixels (the limits here: " + std::to_string(limits.maxWidth) + " x " +
                        std::to_string(limits.maxHeight) + ", " + std::to_string(limits.maxPixels) +
                        " pixels in all)";
    }
    // When the size is within the limits, a problem found by the walker is still in place and
    // refuses the picture.
    return check;
}

}  // namespace engine
