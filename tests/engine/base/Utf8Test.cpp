/*
 * Runs the UTF-8 and UTF-16 conversions, and the escaping of text for a terminal, through tables
 * of inputs and expected results. The strict conversions report malformed input by returning false
 * with an empty output, while the lenient ones put U+FFFD where the input is broken. The tests
 * share no state.
 */
#include "engine/base/Utf8.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(Utf8, ConvertsEveryPlaneAndBack) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    // The egg shows the surrogate arithmetic: 0x1F95A less 0x10000 is 0xF95A, whose upper ten bits
    // 0x3E give 0xD83E and lower ten bits 0x15A give 0xDD5A. Four UTF-8 bytes thus become two
    // UTF-16 units.
    const Case cases[] = {
        {"", u""},
        {"Score", u"Score"},
        {"\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9"},
        {"Vi\xE1\xBB\x87t", u"Vi\u1EC7t"},
        {"\xF0\x9F\xA5\x9A", u"\U0001F95A"},  // an egg, a surrogate pair
        {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
    };
    for (const Case& c : cases) {
        std::u16string utf16;
        ASSERT_TRUE(utf8ToUtf16(c.utf8, utf16)) << c.utf8;
        EXPECT_EQ(utf16, c.utf16);
        std::string back;
        ASSERT_TRUE(utf16ToUtf8(utf16, back));
        EXPECT_EQ(back, c.utf8);
    }
}

TEST(Utf8, RefusesMalformedTextAndLeavesTheOutputEmpty) {
    const std::string bad[] = {
        "\x80",              // a continuation byte first
        "\xC3",              // cut short
        "\xC0\xAF",          // overlong '/'
        "\xE0\x80\xAF",      // overlong, three bytes
        "\xED\xA0\x80",      // a surrogate written out
        "\xF4\x90\x80\x80",  // above U+10FFFF
        "ok\xFF",
    };
    for (const std::string& text : bad) {
        // Filled beforehand, so that an empty string afterwards proves the failed call cleared it.
        std::u16string out = u"left over";
        EXPECT_FALSE(utf8ToUtf16(text, out)) << testing::PrintToString(text);
        EXPECT_TRUE(out.empty());
    }
    std::string out = "left over";
    // 0xD800 is the high half of a pair with no low half after it.
    EXPECT_FALSE(utf16ToUtf8(std::u16string(1, u'\xD800'), out));
    EXPECT_TRUE(out.empty());
}

// Bytes from outside always arrive somewhere: broken ones become U+FFFD, counted per byte
// (what a Java string gets) or per broken sequence (what the text utilities count).
TEST(Utf8, LenientConversionReplacesWhatIsBrokenAsAsked) {
    struct Case {
        const char* what;
        std::string utf8;
        std::u16string eachByte;
        std::u16string eachSequence;
    };
    // A broken sequence is a lead byte with the continuation bytes that belong to it. E2 announces
    // three bytes, so E2 82 at the end gives two U+FFFD per byte but one per sequence, while FF
    // and FE can start nothing and count singly both ways. Texts with a zero byte need their
    // explicit length, or they would end at the zero. The "A" stands in a literal of its own
    // because a hex escape would otherwise take it as another digit.
    const Case cases[] = {
        {"valid text", "\xC3\xA9t\xC3\xA9 \xF0\x9F\xA5\x9A", u"\u00E9t\u00E9 \U0001F95A",
         u"\u00E9t\u00E9 \U0001F95A"},
        {"zero byte kept", std::string("a\0b", 3), std::u16string(u"a\0b", 3),
         std::u16string(u"a\0b", 3)},
        {"stray continuation", "a\x80z", u"a\uFFFDz", u"a\uFFFDz"},
        {"bytes that never start UTF-8", "\xFF\xFE", u"\uFFFD\uFFFD", u"\uFFFD\uFFFD"},
        {"cut short at the end", "ok\xE2\x82", u"ok\uFFFD\uFFFD", u"ok\uFFFD"},
        {"cut short before ascii",
         "\xF0\x9F"
         "A",
         u"\uFFFD\uFFFDA", u"\uFFFDA"},
        {"overlong three bytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD", u"\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80z", u"\uFFFD\uFFFD\uFFFDz", u"\uFFFDz"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", u"\uFFFD"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8ToUtf16Lenient(c.utf8, Utf8Repair::EachByte), c.eachByte) << c.what;
        EXPECT_EQ(utf8ToUtf16Lenient(c.utf8, Utf8Repair::EachSequence), c.eachSequence) << c.what;
    }
}

TEST(Utf8, LenientUtf16ToUtf8KeepsPairsAndReplacesUnpairedSurrogates) {
    struct Case {
        const char* what;
        std::u16string utf16;
        std::string utf8;
    };
    // EF BF BD is U+FFFD in UTF-8. With two high halves in a row only the first is replaced: the
    // second still pairs with the low half after it and comes out as the egg.
    const Case cases[] = {
        {"a pair is one character", u"a\U0001F95Ab",
         "a\xF0\x9F\xA5\x9A"
         "b"},
        {"a high half at the end", std::u16string(u"a") + char16_t(0xD83E), "a\xEF\xBF\xBD"},
        {"a low half alone", std::u16string(1, char16_t(0xDD5A)) + u"z", "\xEF\xBF\xBDz"},
        {"two high halves", std::u16string{char16_t(0xD83E), char16_t(0xD83E), char16_t(0xDD5A)},
         "\xEF\xBF\xBD\xF0\x9F\xA5\x9A"},
        {"zero unit kept", std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf16ToUtf8Lenient(c.utf16), c.utf8) << c.what;
    }
}

TEST(PrintableText, EscapesWhatATerminalWouldActOnAndKeepsTheRest) {
    struct Case {
        const char* what;
        std::string bytes;
        size_t maxBytes;
        std::string shown;
    };
    // The limit counts bytes of the input, not of what is shown, and the dots come on top. Cutting
    // the last text at 3 leaves E2 without the rest of its character, so it is escaped like any
    // other byte that is not UTF-8.
    const Case cases[] = {
        {"plain text as it is", "width 300", 80, "width 300"},
        {"letters of any script", "h\xC3\xB6he \xE2\x82\xAC", 80, "h\xC3\xB6he \xE2\x82\xAC"},
        {"control bytes", "\x1b[2J\r\n\x7f", 80, "\\x1b[2J\\x0d\\x0a\\x7f"},
        {"a tab", "a\tb", 80, "a\\tb"},
        {"a zero byte", std::string("a\0b", 3), 80, "a\\x00b"},
        {"bytes that are not UTF-8", "\xff\xfe ok \xC3", 80, "\\xff\\xfe ok \\xc3"},
        {"cut after its bytes", "abcdefgh", 5, "abcde..."},
        {"a character cut in two", "ab\xE2\x82\xAC", 3, "ab\\xe2..."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::printableText(c.bytes, c.maxBytes), c.shown) << c.what;
    }
}

}  // namespace
