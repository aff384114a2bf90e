#pragma once

#include <string>
#include <vector>

namespace vesk {

// Small operations on UTF-8 text held in std::string. Three lengths are in use and each
// operation names its own: bytes, code points, or UTF-16 units (a character above U+FFFF
// counts as two units).
//
// Failures: only characterCount() can fail; it lets UTF8-CPP's exceptions for invalid UTF-8
// (utf8::invalid_utf8, utf8::not_enough_room, utf8::invalid_code_point) pass through. The
// UTF-16 operations take any bytes: each invalid UTF-8 sequence is read as one U+FFFD, and
// what they write is always valid UTF-8.
class StringUtil {
public:
    StringUtil() = delete;

    /// The maximal runs of bytes of `text` that are not in the byte set `delimiters`, in order.
    static std::vector<std::string> splitString(const std::string& text,
                                                const std::string& delimiters);

    /// `text` broken over two lines at blanks when it is 23 bytes or longer (a third of the
    /// words on the first line, each followed by a blank); shorter text comes back unchanged.
    static std::string adjustString(std::string text);

    /// False for tab, line feed and blank; true for every other UTF-16 unit.
    static bool isValidCharacter(char16_t unit);

    /// Accepts every text, the empty one included.
    static bool isValidDate(std::string text);

    /// Code points of `text` minus its blanks. Throws UTF8-CPP's exception on invalid UTF-8.
    static int characterCount(std::string text);

    /// `text` upper-cased character by character through toupperUnic().
    static std::string toUppercase(const std::string& text);

    /// Number of UTF-16 units of `text` that pass isValidCharacter().
    static int stringLength(const std::string& text);

    /// `text` unchanged when it has at most `maxLength` UTF-16 units (or `maxLength` is
    /// negative); otherwise its first `maxLength` units followed by "...". A cut never splits
    /// a surrogate pair: the character it would split is left out.
    static std::string cutString(const std::string& text, int maxLength);

    /// The UTF-8 bytes of `codePoint`, by size alone and unvalidated (a surrogate gets its
    /// three-byte pattern; bits above bit 20 are dropped).
    static std::string unicodeToUTF8(unsigned int codePoint);

    /// `value` in decimal with ',' between groups of three digits ("-1,234,567").
    /// Instantiated for int.
    template <typename T>
    static std::string formatWithCommas(T value);
};

}  // namespace vesk
