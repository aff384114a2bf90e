#include "engine/image/PngQuickDecoder.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace engine::png_quick_decoder {
namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
constexpr uint32_t kLongestChunk = 0x7fffffffU;

uint32_t bigEndian32(const unsigned char* bytes) {
    return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) |
           uint32_t{bytes[3]};
}

bool isType(const unsigned char* type, const char* name) {
    return std::memcmp(type, name, 4) == 0;
}

struct Header {
    uint32_t wide = 0;
    uint32_t high = 0;
    size_t channels = 0;
};

// The one kind this path takes: 8 bits a sample, RGB or RGBA, the standard compression and
// filters, no interlacing.
bool readHeader(const unsigned char* body, uint32_t length, Header& header) {
    if (length != 13) {
        return false;
    }
    header.wide = bigEndian32(body);
    header.high = bigEndian32(body + 4);
    const unsigned char depth = body[8];
    const unsigned char colour = body[9];
    if (header.wide == 0 || header.high == 0 || header.wide > kLongestChunk ||
        header.high > kLongestChunk || depth != 8 || (colour != 2 && colour != 6) ||
        body[10] != 0 || body[11] != 0 || body[12] != 0) {
        return false;
    }
    header.channels = colour == 6 ? 4 : 3;
    return true;
}

// The compressed rows: one chunk's body where there is one (as the game's files have),
// else the chunks' bodies gathered.
struct Stream {
    const unsigned char* bytes = nullptr;
    size_t length = 0;
    std::vector<unsigned char> gathered;

    void add(const unsigned char* body, size_t bodyLength) {
        if (bytes == nullptr) {
            bytes = body;
            length = bodyLength;
            return;
        }
        if (gathered.empty()) {
            gathered.assign(bytes, bytes + length);
        }
        gathered.insert(gathered.end(), body, body + bodyLength);
        bytes = gathered.data();
        length = gathered.size();
    }
};

// Walks the chunks from the header to the end of the pixel data, each one's CRC checked.
// The pixel data ends where the first chunk after it starts: what follows is never read,
// as libpng's path never reads it.
bool readChunks(const unsigned char* data, size_t length, Header& header, Stream& stream) {
    if (length < sizeof kSignature || std::memcmp(data, kSignature, sizeof kSignature) != 0) {
        return false;
    }
    bool headerRead = false;
    for (size_t at = sizeof kSignature; length - at >= 12;) {
        const uint32_t bodyLength = bigEndian32(data + at);
        if (bodyLength > kLongestChunk || bodyLength > length - at - 12) {
            return false;
        }
        const unsigned char* type = data + at + 4;
        const unsigned char* body = type + 4;
        if (libdeflate_crc32(0, type, size_t{bodyLength} + 4) != bigEndian32(body + bodyLength)) {
            return false;
        }
        if (!headerRead) {
            if (!isType(type, "IHDR") || !readHeader(body, bodyLength, header)) {
                return false;
            }
            headerRead = true;
        } else if (isType(type, "IDAT")) {
            stream.add(body, bodyLength);
        } else if (stream.bytes != nullptr) {
            return true;
        } else if (isType(type, "tRNS") || (type[0] & 0x20) == 0) {
            // A transparent colour, a palette, or a chunk that must be understood: libpng's.
            return false;
        }
        at += size_t{bodyLength} + 12;
    }
    return stream.bytes != nullptr;
}

unsigned char paethOf(int left, int up, int upLeft) {
    const int guess = left + up - upLeft;
    const int toLeft = guess > left ? guess - left : left - guess;
    const int toUp = guess > up ? guess - up : up - guess;
    const int toUpLeft = guess > upLeft ? guess - upLeft : upLeft - guess;
    if (toLeft <= toUp && toLeft <= toUpLeft) {
        return static_cast<unsigned char>(left);
    }
    return static_cast<unsigned char>(toUp <= toUpLeft ? up : upLeft);
}

// Undoes one row's filter in place; `above` is the row above, already undone (null for the
// first row, which has zeros above it). False for a filter PNG does not have.
bool unfilterRow(unsigned char filter, unsigned char* row, const unsigned char* above, size_t count,
                 size_t channels) {
    switch (filter) {
    case 0:
        return true;
    case 1:
        for (size_t i = channels; i < count; ++i) {
            row[i] = static_cast<unsigned char>(row[i] + row[i - channels]);
        }
        return true;
    case 2:
        for (size_t i = 0; above != nullptr && i < count; ++i) {
            row[i] = static_cast<unsigned char>(row[i] + above[i]);
        }
        return true;
    case 3:
        for (size_t i = 0; i < count; ++i) {
            const int left = i >= channels ? row[i - channels] : 0;
            const int up = above != nullptr ? above[i] : 0;
            row[i] = static_cast<unsigned char>(row[i] + (left + up) / 2);
        }
        return true;
    case 4:
        for (size_t i = 0; i < count; ++i) {
            const int left = i >= channels ? row[i - channels] : 0;
            const int up = above != nullptr ? above[i] : 0;
            const int upLeft = above != nullptr && i >= channels ? above[i - channels] : 0;
            row[i] = static_cast<unsigned char>(row[i] + paethOf(left, up, upLeft));
        }
        return true;
    default:
        return false;
    }
}

// The kept pixels of one undone row, as RGBA, written over the buffer the rows are in: the
// row's samples go through `scratch` first, so that its pixels can be widened in any order.
void keepRow(const unsigned char* samples, size_t channels, int wide, unsigned char* into,
             std::vector<unsigned char>& scratch) {
    if (channels == 4) {
        std::memmove(into, samples, static_cast<size_t>(wide) * 4);
        return;
    }
    scratch.assign(samples, samples + static_cast<size_t>(wide) * 3);
    const unsigned char* from = scratch.data();
    for (int x = 0; x < wide; ++x, from += 3, into += 4) {
        into[0] = from[0];
        into[1] = from[1];
        into[2] = from[2];
        into[3] = 0xff;
    }
}

// The inflated rows and the kept pixels share one buffer, the rows placed this far in: far
// enough that the kept pixels, written from its start a row at a time, never reach a row
// not yet kept. (RGBA rows are never longer kept than inflated, so they start at 0; an
// RGB row grows by a third.) The difference between two rows' ends is linear in the row,
// so the first and the last kept rows give the largest.
size_t rowsOffset(size_t rowLength, size_t channels, const PartPlacement& at, int keptWide,
                  int keptHigh) {
    const auto keptRow = static_cast<int64_t>(keptWide) * 4;
    const auto skipped = static_cast<int64_t>(at.left) * static_cast<int64_t>(channels) + 1;
    auto overtaking = [&](int64_t row) {
        const int64_t nextRowStart = (at.top + row + 1) * static_cast<int64_t>(rowLength) + skipped;
        return (row + 1) * keptRow - nextRowStart;
    };
    return static_cast<size_t>(std::max({int64_t{0}, overtaking(0), overtaking(keptHigh - 1)}));
}

// Every row inflated at once into `into`, exactly as many bytes as the header says.
bool inflateRows(const Stream& stream, unsigned char* into, size_t rowsLength) {
    libdeflate_decompressor* inflater = libdeflate_alloc_decompressor();
    if (inflater == nullptr) {
        return false;
    }
    const libdeflate_result result = libdeflate_zlib_decompress(
        inflater, stream.bytes, stream.length, into, rowsLength, nullptr);
    libdeflate_free_decompressor(inflater);
    return result == LIBDEFLATE_SUCCESS;
}

// Undoes the filters of the first `count` rows; false at a filter PNG does not have.
bool unfilterRows(unsigned char* rows, size_t rowLength, size_t channels, int count) {
    const unsigned char* above = nullptr;
    for (int y = 0; y < count; ++y) {
        unsigned char* row = rows + static_cast<size_t>(y) * rowLength;
        if (!unfilterRow(row[0], row + 1, above, rowLength - 1, channels)) {
            return false;
        }
        above = row + 1;
    }
    return true;
}

}  // namespace

bool decode(const unsigned char* data, size_t length, const PicturePart& part,
            std::vector<unsigned char>& rgba, int& wide, int& high, PartPlacement& placement) {
    Header header;
    Stream stream;
    if (data == nullptr || !readChunks(data, length, header, stream)) {
        return false;
    }
    const uint64_t samplesPerRow = uint64_t{header.wide} * header.channels;
    if ((samplesPerRow + 1) * header.high > kMostInflatedBytes) {
        return false;
    }
    const auto rowLength = static_cast<size_t>(samplesPerRow + 1);
    const size_t rowsLength = rowLength * header.high;
    PartPlacement at;
    at.fileWide = static_cast<int>(header.wide);
    at.fileHigh = static_cast<int>(header.high);
    int keptWide = 0;
    int keptHigh = 0;
    middlePixels(at.fileWide, part.wideShare, at.left, keptWide);
    middlePixels(at.fileHigh, part.highShare, at.top, keptHigh);
    const size_t keptRow = static_cast<size_t>(keptWide) * 4;
    const size_t keptLength = keptRow * static_cast<size_t>(keptHigh);
    const size_t offset = rowsOffset(rowLength, header.channels, at, keptWide, keptHigh);
    std::vector<unsigned char> buffer(std::max(keptLength, offset + rowsLength));
    unsigned char* rows = buffer.data() + offset;
    // Rows below the part are never undone: nothing kept needs them.
    if (!inflateRows(stream, rows, rowsLength) ||
        !unfilterRows(rows, rowLength, header.channels, at.top + keptHigh)) {
        return false;
    }
    std::vector<unsigned char> scratch;
    for (int y = 0; y < keptHigh; ++y) {
        const unsigned char* row = rows + static_cast<size_t>(at.top + y) * rowLength + 1;
        keepRow(row + static_cast<size_t>(at.left) * header.channels, header.channels, keptWide,
                buffer.data() + keptRow * static_cast<size_t>(y), scratch);
    }
    buffer.resize(keptLength);
    rgba = std::move(buffer);
    wide = keptWide;
    high = keptHigh;
    placement = at;
    return true;
}

}  // namespace engine::png_quick_decoder
