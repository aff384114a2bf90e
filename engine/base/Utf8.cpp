/*
 * Converts between UTF-8 and UTF-16 and makes arbitrary bytes printable. Both UTF-16 to UTF-8
 * conversions share writeUtf8(), which repairs as it goes and reports whether it had to; the
 * strict one then throws the result away. In the other direction the text is validated or repaired
 * first, because the conversion underneath checks nothing.
 */
#include "engine/base/Utf8.h"

#include <utf8.h>

#include <iterator>

namespace engine {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Writes `utf16` as UTF-8, an unpaired surrogate as U+FFFD; false if there was one.
bool writeUtf8(std::u16string_view utf16, std::string& out) {
    bool paired = true;
    // A lower bound: each unit yields at least one byte, and a surrogate pair yields four.
    out.reserve(out.size() + utf16.size());
    auto sink = std::back_inserter(out);
    for (size_t i = 0; i < utf16.size(); ++i) {
        char32_t codePoint = utf16[i];
        if (isHighSurrogate(codePoint) && i + 1 < utf16.size() && isLowSurrogate(utf16[i + 1])) {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // U+1F600. The low half is then skipped so that it is not taken for an unpaired one.
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        } else if (isHighSurrogate(codePoint) || isLowSurrogate(codePoint)) {
            // Replaced before the append, as UTF8-CPP's checked append throws on a surrogate.
            codePoint = kReplacement;
            paired = false;
        }
        sink = utf8::append(codePoint, sink);
    }
    return paired;
}

// Valid UTF-8 only: UTF8-CPP's unchecked conversion.
void appendUtf16(std::string::const_iterator begin, std::string::const_iterator end,
                 std::u16string& out) {
    utf8::unchecked::utf8to16(begin, end, std::back_inserter(out));
}

}  // namespace

bool utf8ToUtf16(const std::string& utf8, std::u16string& out) {
    out.clear();
    if (!utf8::is_valid(utf8.begin(), utf8.end())) {
        return false;
    }
    // Enough for the whole result: UTF-16 never needs more units than UTF-8 needs bytes.
    out.reserve(utf8.size());
    appendUtf16(utf8.begin(), utf8.end(), out);
    return true;
}

bool utf16ToUtf8(const std::u16string& utf16, std::string& out) {
    out.clear();
    if (!writeUtf8(utf16, out)) {
        out.clear();
        return false;
    }
    return true;
}

std::u16string utf8ToUtf16Lenient(const std::string& utf8, Utf8Repair repair) {
    std::u16string out;
    out.reserve(utf8.size());
    if (repair == Utf8Repair::EachSequence) {
        if (utf8::is_valid(utf8.begin(), utf8.end())) {
            appendUtf16(utf8.begin(), utf8.end(), out);
        } else {
            std::string repaired;
            // Some spare room, as a replacement takes three bytes and may stand for a single bad
            // one.
            repaired.reserve(utf8.size() + 8);
            utf8::replace_invalid(utf8.begin(), utf8.end(), std::back_inserter(repaired));
            appendUtf16(repaired.begin(), repaired.end(), out);
        }
        return out;
    }
    // Each valid stretch as it stands, then one replacement for the byte that breaks it.
    auto from = utf8.begin();
    while (from != utf8.end()) {
        const auto broken = utf8::find_invalid(from, utf8.end());
        appendUtf16(from, broken, out);
        if (broken == utf8.end()) {
            break;
        }
        out.push_back(static_cast<char16_t>(kReplacement));
        // Moves on by one byte only, so a valid character right after the broken byte is kept.
        from = std::next(broken);
    }
    return out;
}

std::string utf16ToUtf8Lenient(std::u16string_view utf16) {
    std::string out;
    writeUtf8(utf16, out);
    return out;
}

std::string printableText(std::string_view bytes, size_t maxBytes) {
    const bool cut = bytes.size() > maxBytes;
    // The cut counts bytes and may split a character, whose leftover bytes are then escaped: a
    // three-byte character cut after its first byte E2 shows as "\xe2...".
    const std::string_view shown = cut ? bytes.substr(0, maxBytes) : bytes;
    std::string out;
    const auto escape = [&out](unsigned char byte) {
        static const char kHex[] = "0123456789abcdef";
        out += "\\x";
        out += kHex[byte >> 4];
        out += kHex[byte & 0xf];
    };
    auto at = shown.begin();
    while (at != shown.end()) {
        // The valid UTF-8 up to the next byte that is not, control bytes escaped in it.
        const auto invalid = utf8::find_invalid(at, shown.end());
        for (; at != invalid; ++at) {
            // Unsigned, because where char is signed the bytes from 0x80 up would be negative and
            // pass for control bytes below 0x20.
            const auto byte = static_cast<unsigned char>(*at);
            if (byte == '\t') {
                out += "\\t";
            } else if (byte < 0x20 || byte == 0x7f) {
                escape(byte);
            } else {
                out += static_cast<char>(byte);
            }
        }
        if (at != shown.end()) {
            escape(static_cast<unsigned char>(*at));
            ++at;
        }
    }
    if (cut) {
        out += "...";
    }
    return out;
}

}  // namespace engine
