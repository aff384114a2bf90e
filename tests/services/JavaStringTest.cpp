/*
 * Checks the lenient conversion from UTF-8 to UTF-16, and that the Java string functions accept a
 * missing environment.
 */
#include "engine/plugin/JavaString.h"

#include <gtest/gtest.h>

using engine::plugin::utf8ToUtf16Lenient;

// Each byte that cannot be used gives its own U+FFFD, not one for the whole broken sequence: "ok"
// followed by E2 82 becomes "ok" and two replacements. Decoding then resumes at the next byte, so
// the "A" after F0 9F survives.
TEST(JavaString, Utf8BecomesUtf16AndBadBytesBecomeReplacementCharacters) {
    const struct {
        const char* what;
        std::string utf8;
        std::u16string utf16;
    } cases[] = {
        {"ascii", "Home Screen", u"Home Screen"},
        {"empty", "", u""},
        {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\xA5\x9A",
         u"\u00E9\u20AC\U0001F95A"},
        {"zero byte kept", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"stray continuation", "a\x80z", u"a\uFFFDz"},
        {"invalid lead bytes", "\xFF\xFE\xC0\xC1\xF5", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"overlong zero (modified UTF-8)", "\xC0\x80", u"\uFFFD\uFFFD"},
        {"overlong three bytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"cut short at the end", "ok\xE2\x82", u"ok\uFFFD\uFFFD"},
        {"cut short before ascii",
         "\xF0\x9F"
         "A",
         u"\uFFFD\uFFFDA"},
        {"largest code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8ToUtf16Lenient(c.utf8), c.utf16) << c.what;
    }
}

TEST(JavaString, WithoutAnEnvironmentNothingIsMade) {
    // A null environment cannot be called through, so the results are a null string and an empty
    // text.
    EXPECT_EQ(engine::plugin::newJavaString(nullptr, "text"), nullptr);
    EXPECT_EQ(engine::plugin::javaStringToUtf8(nullptr, nullptr), "");
}
