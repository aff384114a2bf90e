/*
 * Checks the UTF-8 and UTF-16 converters in both directions: well-formed text must survive the
 * round trip, and malformed text must be refused with the output cleared.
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
    // The samples cover sequences of one to four bytes. Above U+FFFF a character takes two UTF-16
    // units: U+1F95A less 0x10000 is 0xF95A, which splits into D83E and DD5A.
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
        // Filled beforehand so that a refusal that leaves the output untouched fails; "ok\xFF"
        // also catches a valid start being kept.
        std::u16string out = u"left over";
        EXPECT_FALSE(utf8ToUtf16(text, out)) << testing::PrintToString(text);
        EXPECT_TRUE(out.empty());
    }
    std::string out = "left over";
    // A high surrogate with no low one after it has no UTF-8 form.
    EXPECT_FALSE(utf16ToUtf8(std::u16string(1, u'\xD800'), out));
    EXPECT_TRUE(out.empty());
}

}  // namespace
