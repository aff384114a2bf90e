#include "text/StringUtil.h"

#include "engine/base/Utf8.h"
#include "text/CommaNumpunct.h"
#include "text/UnicodeCase.h"

#include <utf8.h>

#include <algorithm>
#include <locale>
#include <sstream>
#include <string_view>

namespace vesk {

namespace {

bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

// Any bytes may arrive here (names from the social network, user input): each broken
// sequence reads as one U+FFFD instead of letting UTF8-CPP throw, and the result is
// well-formed UTF-16, with surrogates only ever in pairs.
std::u16string toUtf16(const std::string& text) {
    return engine::utf8ToUtf16Lenient(text, engine::Utf8Repair::EachSequence);
}

// Writes the first `count` units back as UTF-8. A surrogate pair becomes one four-byte
// sequence, not two three-byte halves, so a character like U+1F600 survives the round trip.
std::string toUtf8(const std::u16string& units, std::size_t count) {
    return engine::utf16ToUtf8Lenient(std::u16string_view(units).substr(0, count));
}

}  // namespace

std::vector<std::string> StringUtil::splitString(const std::string& text,
                                                 const std::string& delimiters) {
    std::vector<std::string> words;
    std::string::size_type start = text.find_first_not_of(delimiters);
    while (start != std::string::npos) {
        const std::string::size_type end = text.find_first_of(delimiters, start);
        if (end == std::string::npos) {
            words.push_back(text.substr(start));
            break;
        }
        words.push_back(text.substr(start, end - start));
        start = text.find_first_not_of(delimiters, end);
    }
    return words;
}

std::string StringUtil::adjustString(std::string text) {
    if (text.size() < 23) {
        return text;
    }
    const std::vector<std::string> words = splitString(text, " ");
    const std::size_t firstLineWords = words.size() / 3;
    std::string out;
    out.reserve(text.size() + 1);
    for (std::size_t i = 0; i < firstLineWords; ++i) {
        out += words[i];
        out += ' ';
    }
    out += '\n';
    for (std::size_t i = firstLineWords; i < words.size(); ++i) {
        if (i > firstLineWords) {
            out += ' ';
        }
        out += words[i];
    }
    return out;
}

bool StringUtil::isValidCharacter(char16_t unit) {
    return unit != u'\t' && unit != u'\n' && unit != u' ';
}

bool StringUtil::isValidDate(std::string /*text*/) {
    return true;
}

int StringUtil::characterCount(std::string text) {
    // utf8::distance validates as it counts and throws on the first fault it meets.
    const auto codePoints = utf8::distance(text.begin(), text.end());
    const auto blanks = std::count(text.begin(), text.end(), ' ');
    return static_cast<int>(codePoints - blanks);
}

std::string StringUtil::toUppercase(const std::string& text) {
    std::u16string units = toUtf16(text);
    for (char16_t& unit : units) {
        // Every table entry is a BMP letter, so a mapped unit stays one unit and a surrogate
        // (never in the tables) stays as it is.
        unit = static_cast<char16_t>(toupperUnic(static_cast<wchar_t>(unit)));
    }
    return toUtf8(units, units.size());
}

int StringUtil::stringLength(const std::string& text) {
    const std::u16string units = toUtf16(text);
    return static_cast<int>(std::count_if(units.begin(), units.end(), isValidCharacter));
}

std::string StringUtil::cutString(const std::string& text, int maxLength) {
    // The length is compared as an unsigned number: a negative one never cuts.
    if (maxLength < 0) {
        return text;
    }
    const std::u16string units = toUtf16(text);
    std::size_t keep = static_cast<std::size_t>(maxLength);
    if (units.size() <= keep) {
        return text;
    }
    // Half a surrogate pair is no character at all; the cut loses the whole one instead.
    if (keep > 0 && isHighSurrogate(units[keep - 1])) {
        --keep;
    }
    return toUtf8(units, keep) + "...";
}

std::string StringUtil::unicodeToUTF8(unsigned int codePoint) {
    std::string out;
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | ((codePoint >> 12) & 0x0F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | ((codePoint >> 18) & 0x07));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    return out;
}

template <typename T>
std::string StringUtil::formatWithCommas(T value) {
    // Only the punctuation is replaced: the rest of the global locale still applies.
    std::ostringstream out;
    out.imbue(std::locale(std::locale(), new comma_numpunct));
    out << value;
    return out.str();
}

template std::string StringUtil::formatWithCommas<int>(int value);

}  // namespace vesk
