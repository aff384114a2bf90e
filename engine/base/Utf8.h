#pragma once

#include <string>
#include <string_view>

namespace engine {

// UTF-8 and UTF-16, converted by UTF8-CPP. Bytes that are not UTF-8 meet one of two
// policies: the strict conversions refuse the whole text, for text that must be right or
// not at all; the lenient ones never fail and put U+FFFD in place of what is broken, for
// text from outside (names, reports) that must still reach a label or a Java VM.

/// Converts UTF-8 text to UTF-16 (surrogate pairs above U+FFFF). Returns false, and leaves
/// `out` empty, when `utf8` is not valid UTF-8 (bad bytes, overlong forms, surrogates,
/// code points above U+10FFFF, a truncated sequence).
[[nodiscard]] bool utf8ToUtf16(const std::string& utf8, std::u16string& out);

/// Converts UTF-16 text back to UTF-8. Returns false, and leaves `out` empty, on an
/// unpaired surrogate.
[[nodiscard]] bool utf16ToUtf8(const std::u16string& utf16, std::string& out);

/// How a lenient conversion counts what it replaces.
enum class Utf8Repair {
    /// One U+FFFD for each byte that does not start a valid sequence, the bytes after it
    /// read afresh: "\xE2\x82" (a sequence cut short) gives two.
    EachByte,
    /// One U+FFFD for each broken sequence, its continuation bytes included: "\xE2\x82"
    /// gives one (UTF8-CPP's replace_invalid).
    EachSequence,
};

/// UTF-16 of any bytes; never fails. What is not UTF-8 becomes U+FFFD as `repair` counts
/// it; a zero byte stays a U+0000 character.
std::u16string utf8ToUtf16Lenient(const std::string& utf8, Utf8Repair repair);

/// UTF-8 of any UTF-16 units; never fails. A surrogate pair becomes one four-byte
/// sequence, an unpaired surrogate U+FFFD, so the result is always valid UTF-8.
std::string utf16ToUtf8Lenient(std::u16string_view utf16);

/// Any bytes as text that is safe in a log line or a terminal: UTF-8 characters as they are,
/// a control byte and a byte that is not UTF-8 as "\xNN" (a tab as "\t"); cut after
/// `maxBytes` of the input, with "..." when it was longer.
std::string printableText(std::string_view bytes, size_t maxBytes = 80);

}  // namespace engine
