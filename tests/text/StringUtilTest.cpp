/*
 * Pins down the results of StringUtil's text functions with tables of inputs and expected outputs,
 * malformed UTF-8 included. The functions measure text in different units, which the tables keep
 * apart: bytes for splitting and line breaking, code points for characterCount, UTF-16 units for
 * stringLength and cutString. On malformed text characterCount throws, while stringLength,
 * cutString and toUppercase read broken sequences as U+FFFD. The last test ties those three
 * together over the kInvalidUtf8 texts, and the UTF-8 writer is also compared with utf8cpp.
 */
#include "text/StringUtil.h"

#include <gtest/gtest.h>
#include <utf8.h>

#include <climits>
#include <iterator>
#include <string>
#include <vector>

namespace {

using vesk::StringUtil;

// Texts that are not valid UTF-8, each broken in a different way.
const std::vector<std::string> kInvalidUtf8 = {
    "\xFF",        // never a UTF-8 byte
    "\x80"         // NOLINT(bugprone-suspicious-missing-comma): one text, split after the escape
    "abc",         // continuation byte without a lead
    "ab\xE2\x82",  // sequence cut off by the end
    "\xE2\x82"
    "ab",                // sequence cut off by an ASCII byte
    "\xC0\x80",          // overlong NUL
    "\xED\xA0\x80",      // an encoded surrogate
    "\xF4\x90\x80\x80",  // above U+10FFFF
    "\xF0\x9F\x98",      // first three bytes of U+1F600
    std::string("a\0\xFE", 3),
};

bool isValidUtf8(const std::string& text) {
    return utf8::is_valid(text.begin(), text.end());
}

// Delimiters at the ends or in a row give no empty words, so "a,b;;c," yields three words and a
// text of blanks yields none. With no delimiters the whole text is one word.
TEST(StringUtil, SplitStringGivesTheRunsOfNonDelimiterBytes) {
    struct Case {
        std::string text;
        std::string delimiters;
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {"  a  bb ", " ", {"a", "bb"}},
        {"", " ", {}},
        {"   ", " ", {}},
        {"a,b", "", {"a,b"}},
        {"a,b;;c,", ",;", {"a", "b", "c"}},
        {"one\ttwo\nthree", " ", {"one\ttwo\nthree"}},
        {std::string("x\0y", 3), std::string("\0", 1), {"x", "y"}},
        // A multi-byte delimiter is a set of bytes, not a unit: "é" is C3 A9, so "à" (C3 A0)
        // is cut at its first byte too.
        {"a\xC3\xA9"
         "b\xC3\xA0"
         "c",
         "\xC3\xA9",
         {"a", "b",
          "\xA0"
          "c"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringUtil::splitString(c.text, c.delimiters), c.words) << '"' << c.text << '"';
    }
}

// A text over 22 bytes is split at blanks and rejoined with single blanks, with the line feed
// placed before the word whose index is the word count divided by three, rounded down. Five words
// give 5 / 3 = 1, so the break follows the first word; six give 2. One or two words give 0, so the
// line feed comes first, and 23 blanks hold no words and leave the line feed alone. Tabs and line
// feeds do not separate words.
TEST(StringUtil, AdjustStringBreaksLongTextAfterAThirdOfItsWords) {
    struct Case {
        std::string text;
        std::string adjusted;
    };
    const Case cases[] = {
        {"aaaa bbbb cccc dddd ee", "aaaa bbbb cccc dddd ee"},      // 22 bytes: unchanged
        {"aaaa bbbb cccc dddd eee", "aaaa \nbbbb cccc dddd eee"},  // 23 bytes, five words
        {"aaa bbb ccc ddd eee fff", "aaa bbb \nccc ddd eee fff"},
        {"aaaaaaaaaaa bbbbbbbbbbb", "\naaaaaaaaaaa bbbbbbbbbbb"},
        {"abcdefghijklmnopqrstuvwxyz", "\nabcdefghijklmnopqrstuvwxyz"},
        {"  one   two three four five six  ", "one two \nthree four five six"},
        {"tab\there and\nthere x y z", "tab\there \nand\nthere x y z"},
        {std::string(23, ' '), "\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringUtil::adjustString(c.text), c.adjusted) << '"' << c.text << '"';
    }
}

TEST(StringUtil, OnlyTabLineFeedAndBlankAreInvalidCharacters) {
    for (char16_t unit : {u'\t', u'\n', u' '}) {
        EXPECT_FALSE(StringUtil::isValidCharacter(unit)) << int(unit);
    }
    for (char16_t unit : {u'\r', u'\0', u'a', u'\u00A0', u'\u3000', u'\xFFFD', char16_t(0xD800)}) {
        EXPECT_TRUE(StringUtil::isValidCharacter(unit)) << int(unit);
    }
}

TEST(StringUtil, IsValidDateAcceptsAnyText) {
    for (const char* text : {"", "2024-01-31", "not a date", "\xFF"}) {
        EXPECT_TRUE(StringUtil::isValidDate(text)) << text;
    }
}

// Just the blank U+0020 is left out: tab and line feed count here, though stringLength skips them.
// U+1F600 is one code point here but two units there.
TEST(StringUtil, CharacterCountCountsCodePointsOtherThanBlanks) {
    struct Case {
        std::string text;
        int count;
    };
    const Case cases[] = {
        {"a b", 2},
        {"", 0},
        {"   ", 0},
        {"\t\n", 2},
        {"\xC3\xA9", 1},
        {"\xE2\x82\xAC \xF0\x9F\x98\x80", 2},
        {std::string("a\0b", 3), 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringUtil::characterCount(c.text), c.count) << '"' << c.text << '"';
    }
}

// The exception type tells the kind of damage. invalid_utf8 stands for a wrong byte or an overlong
// form, not_enough_room for a text that ends inside a sequence, and invalid_code_point for a
// well-formed pattern that encodes a surrogate or a value above U+10FFFF.
TEST(StringUtil, CharacterCountRaisesUtf8CppExceptionsOnInvalidText) {
    EXPECT_THROW(StringUtil::characterCount("ok\xFF"), utf8::invalid_utf8);
    EXPECT_THROW(StringUtil::characterCount("\x80"), utf8::invalid_utf8);
    EXPECT_THROW(StringUtil::characterCount("\xC0\x80"), utf8::invalid_utf8);
    // The literal is in two pieces because a hex escape takes in every hex digit that follows it,
    // and "a" and "b" are hex digits.
    EXPECT_THROW(StringUtil::characterCount("\xE2\x82"
                                            "ab"),
                 utf8::invalid_utf8);
    EXPECT_THROW(StringUtil::characterCount("ab\xE2\x82"), utf8::not_enough_room);
    EXPECT_THROW(StringUtil::characterCount("\xED\xA0\x80"), utf8::invalid_code_point);
    EXPECT_THROW(StringUtil::characterCount("\xF4\x90\x80\x80"), utf8::invalid_code_point);
}

TEST(StringUtil, StringLengthCountsUtf16UnitsOtherThanTabLineFeedAndBlank) {
    struct Case {
        std::string text;
        int length;
    };
    const Case cases[] = {
        {"\t\nab", 2}, {"a b", 2},        {"", 0},
        {"\r", 1},     {"\xC3\xA9", 1},   {"\xF0\x9F\x98\x80", 2},  // beyond U+FFFF: two units
        {"\xFF", 1},   {"ab\xE2\x82", 3},  // each broken sequence reads as one U+FFFD
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringUtil::stringLength(c.text), c.length) << '"' << c.text << '"';
    }
}

// A negative limit means no limit. The three full stops come on top of the limit, so "hello" cut
// to 3 is six characters long. In "a" + grin + "b" the units are a, high surrogate, low surrogate,
// b: a limit of 3 keeps the pair, while 2 falls inside it and backs up to "a". The text with two
// broken bytes reads as five units, so it fits a limit of 5 and is not rewritten.
TEST(StringUtil, CutStringCutsToUtf16UnitsAndAddsThreeFullStops) {
    struct Case {
        std::string text;
        int maxLength;
        std::string cut;
    };
    const std::string grin = "\xF0\x9F\x98\x80";  // U+1F600, two units
    const Case cases[] = {
        {"hello", 5, "hello"},
        {"hello", -1, "hello"},
        {"hello", INT_MIN, "hello"},
        {"hello", 3, "hel..."},
        {"hello", 0, "..."},
        {"", 0, ""},
        {"h\xC3\xA9llo", 2, "h\xC3\xA9..."},
        {"a" + grin + "b", 4, "a" + grin + "b"},
        {"a" + grin + "b", 3, "a" + grin + "..."},
        {"a" + grin + "b", 2, "a..."},  // the cut would split the pair: the whole character goes
        {grin, 1, "..."},
        {"\xFF\xFE"
         "abc",
         5,
         "\xFF\xFE"
         "abc"},  // short enough: returned byte for byte
        {"\xFF"
         "abc",
         2,
         "\xEF\xBF\xBD"
         "a..."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringUtil::cutString(c.text, c.maxLength), c.cut)
            << '"' << c.text << "\" at " << c.maxLength;
    }
}

// The number of bytes is chosen from the full value before high bits are lost. 0x200041 therefore
// gets the four-byte pattern although just 0x41 survives: its low six bits give 0x81, the next six
// give 0x81, and the rest are zero, making F0 80 81 81.
TEST(StringUtil, UnicodeToUtf8WritesThePatternChosenBySize) {
    struct Case {
        unsigned int codePoint;
        std::string bytes;
    };
    const Case cases[] = {
        {0x41, "A"},
        {0x00, std::string(1, '\0')},
        {0x7FF, "\xDF\xBF"},
        {0x20AC, "\xE2\x82\xAC"},
        {0x1F600, "\xF0\x9F\x98\x80"},
        {0xD800, "\xED\xA0\x80"},        // not validated: a surrogate gets its pattern
        {0x110000, "\xF4\x90\x80\x80"},  // nor are values above U+10FFFF
        {0x200041, "\xF0\x80\x81\x81"},  // bits above bit 20 are dropped
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringUtil::unicodeToUTF8(c.codePoint), c.bytes) << std::hex << c.codePoint;
    }
}

TEST(StringUtil, UnicodeToUtf8AgreesWithUtf8CppForEveryScalarValue) {
    int mismatches = 0;
    for (unsigned int cp = 0; cp <= 0x10FFFF; ++cp) {
        // Surrogates are no scalar values, and utf8::append throws on them.
        if (cp >= 0xD800 && cp <= 0xDFFF) {
            continue;
        }
        std::string expected;
        utf8::append(cp, std::back_inserter(expected));
        // The counter goes up on mismatches alone, since && skips it otherwise. Five are reported
        // one by one, so a broken range does not flood the log, and the check after the loop gives
        // the full number.
        if (StringUtil::unicodeToUTF8(cp) != expected && ++mismatches <= 5) {
            ADD_FAILURE() << std::hex << "U+" << cp;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// Characters without a pair stay as they are. The byte length can change: dotless i takes two
// bytes and its capital one. The Georgian row tells the tables from current Unicode data, whose
// simple mapping gives U+1C90 instead.
TEST(StringUtil, ToUppercaseMapsThroughTheCaseTables) {
    struct Case {
        std::string text;
        std::string upper;
    };
    const Case cases[] = {
        {"abc", "ABC"},
        {"", ""},
        {"123 !?-_", "123 !?-_"},
        {"stra\xC3\x9F"
         "e",
         "STRA\xC3\x9F"
         "E"},                                                     // ß has no single capital
        {"\xD0\xBF\xD1\x80\xD0\xB8", "\xD0\x9F\xD0\xA0\xD0\x98"},  // при -> ПРИ
        {"\xE1\x83\x90", "\xE1\x82\xA0"},                          // Georgian an -> U+10A0
        {"\xC4\xB1", "I"},                                         // dotless i
        {"\xEF\xBD\x81", "\xEF\xBC\xA1"},                          // full-width a
        {"\xF0\x9F\x98\x80"
         "a",
         "\xF0\x9F\x98\x80"
         "A"},  // U+1F600 kept whole
        {"a\xFF"
         "b",
         "A\xEF\xBF\xBD"
         "B"},  // a broken byte reads as U+FFFD
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringUtil::toUppercase(c.text), c.upper) << '"' << c.text << '"';
    }
}

TEST(StringUtil, TextOperationsTakeInvalidUtf8AndWriteValidUtf8) {
    for (const std::string& text : kInvalidUtf8) {
        SCOPED_TRACE(testing::Message() << "text of " << text.size() << " bytes");
        const std::string upper = StringUtil::toUppercase(text);
        EXPECT_TRUE(isValidUtf8(upper));
        // Holds because each broken sequence counts as one unit before the call and comes out as
        // one U+FFFD, also one unit.
        EXPECT_EQ(StringUtil::stringLength(upper), StringUtil::stringLength(text));
        EXPECT_GT(StringUtil::stringLength(text), 0);
        for (int maxLength = 0; maxLength < 3; ++maxLength) {
            const std::string cut = StringUtil::cutString(text, maxLength);
            // A text that fits the limit comes back byte for byte, still broken: "\xFF" is one
            // unit long, so limits 1 and 2 return it as it is, while limit 0 gives "...". A text
            // that was really cut must be valid.
            EXPECT_TRUE(cut == text || isValidUtf8(cut));
        }
    }
}

}  // namespace
