#include "text/Base64.h"

#include "engine/base/Assert.h"

#include <cstdint>
#include <cstring>

namespace util {

namespace {

// The alphabet is the one constant of the codec; both lookup tables below are derived
// from it at compile time, so a character's value is always its position here.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
static_assert(sizeof(kAlphabet) == 65, "64 characters and the terminator");

// Any 12 bits of input are two output characters: one lookup per half of a 3-byte group.
struct EncodeTable {
    char pairs[4096 * 2]{};
    constexpr EncodeTable() {
        for (int i = 0; i < 4096; ++i) {
            pairs[2 * i] = kAlphabet[i >> 6];
            pairs[2 * i + 1] = kAlphabet[i & 0x3F];
        }
    }
};
constexpr EncodeTable kEncode;

// One table per place in a 4-character group holds the character's 6 bits already shifted
// into place, so a group is four lookups OR-ed together. A character outside the alphabet
// sets bit 24, which no valid group can reach: one test tells whether the group is whole.
constexpr std::uint32_t kStop = 0x01000000u;
struct DecodeTable {
    std::uint32_t place[4][256]{};
    constexpr DecodeTable() {
        for (int p = 0; p < 4; ++p) {
            for (int c = 0; c < 256; ++c) {
                place[p][c] = kStop;
            }
        }
        for (int v = 0; v < 64; ++v) {
            const auto c = static_cast<unsigned char>(kAlphabet[v]);
            place[0][c] = static_cast<std::uint32_t>(v) << 18;
            place[1][c] = static_cast<std::uint32_t>(v) << 12;
            place[2][c] = static_cast<std::uint32_t>(v) << 6;
            place[3][c] = static_cast<std::uint32_t>(v);
        }
    }
};
constexpr DecodeTable kDecode;

}  // namespace

std::string base64_encode(const unsigned char* bytes, unsigned int length) {
    ENGINE_ASSERT(bytes || length == 0,
                  "base64_encode: pass the bytes to read; null goes only with a length of 0");
    if (!bytes || length == 0) {
        return std::string();
    }
    const std::size_t size = length;
    std::string out((size + 2) / 3 * 4, '\0');
    char* dst = &out[0];
    const unsigned char* src = bytes;
    const unsigned char* const wholeEnd = bytes + size / 3 * 3;
    for (; src != wholeEnd; src += 3, dst += 4) {
        const std::uint32_t group =
            (std::uint32_t{src[0]} << 16) | (std::uint32_t{src[1]} << 8) | src[2];
        std::memcpy(dst, &kEncode.pairs[2 * (group >> 12)], 2);
        std::memcpy(dst + 2, &kEncode.pairs[2 * (group & 0xFFF)], 2);
    }
    // A last group of one or two bytes is completed with zero bits, then padded.
    const std::size_t rest = size % 3;
    if (rest != 0) {
        const std::uint32_t group =
            (std::uint32_t{src[0]} << 16) | (rest == 2 ? std::uint32_t{src[1]} << 8 : 0u);
        dst[0] = kAlphabet[group >> 18];
        dst[1] = kAlphabet[(group >> 12) & 0x3F];
        dst[2] = rest == 2 ? kAlphabet[(group >> 6) & 0x3F] : '=';
        dst[3] = '=';
    }
    return out;
}

std::string base64_decode(const std::string& text) {
    const auto* src = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::string out(size / 4 * 3 + 2, '\0');
    char* dst = &out[0];

    std::size_t pos = 0;
    for (; pos + 4 <= size; pos += 4, dst += 3) {
        const std::uint32_t group = kDecode.place[0][src[pos]] | kDecode.place[1][src[pos + 1]] |
                                    kDecode.place[2][src[pos + 2]] | kDecode.place[3][src[pos + 3]];
        if (group & kStop) {
            break;
        }
        dst[0] = static_cast<char>(group >> 16);
        dst[1] = static_cast<char>(group >> 8);
        dst[2] = static_cast<char>(group);
    }

    // Reading stopped inside a group (a pad, any other byte, or the end of the text): the
    // characters before the stop still carry whole bytes, one fewer than their count.
    std::uint32_t group = 0;
    int count = 0;
    while (count < 3 && pos + count < size) {
        const std::uint32_t bits = kDecode.place[count][src[pos + count]];
        if (bits & kStop) {
            break;
        }
        group |= bits;
        ++count;
    }
    if (count >= 2) {
        *dst++ = static_cast<char>(group >> 16);
    }
    if (count == 3) {
        *dst++ = static_cast<char>(group >> 8);
    }
    out.resize(static_cast<std::size_t>(dst - out.data()));
    return out;
}

}  // namespace util
