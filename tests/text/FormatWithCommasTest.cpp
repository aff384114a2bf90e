/*
 * Checks the grouping of int values in two ways. One test compares formatWithCommas with the C
 * library's own grouping, through a reference that switches locale just for the calling thread.
 * The other holds it to fixed texts while the process-wide C++ locale is German, then again once
 * the earlier locale is back.
 */
#include "text/StringUtil.h"

#include <gtest/gtest.h>
#include <locale.h>

#include <climits>
#include <clocale>
#include <cstdio>
#include <locale>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using vesk::StringUtil;

// The C library's own grouping in an English locale: printf("%'d") under en_US.UTF-8.
// The locale comes from Debian's locales-all, which the dependency script installs.
class PrintfReference {
public:
    PrintfReference() : m_locale(newlocale(LC_ALL_MASK, "en_US.UTF-8", nullptr)) {}
    ~PrintfReference() {
        if (m_locale) {
            freelocale(m_locale);
        }
    }
    // The destructor frees the locale handle, so a copy would free it a second time.
    PrintfReference(const PrintfReference&) = delete;
    PrintfReference& operator=(const PrintfReference&) = delete;

    bool isReady() const { return m_locale != nullptr; }

    // The thread's previous locale goes back before the text is returned, so the caller never runs
    // under en_US. The longest result, "-2,147,483,648", takes 14 characters and a terminator,
    // well within the buffer.
    std::string format(int value) const {
        const locale_t previous = uselocale(m_locale);
        char text[32];
        std::snprintf(text, sizeof text, "%'d", value);
        uselocale(previous);
        return text;
    }

private:
    locale_t m_locale;
};

TEST(FormatWithCommas, MatchesPrintfGroupingInAnEnglishLocale) {
    const PrintfReference reference;
    ASSERT_TRUE(reference.isReady())
        << "the en_US.UTF-8 locale is missing: install Debian's locales-all";
    ASSERT_EQ(reference.format(1234567), "1,234,567") << "the reference itself must group";

    // The values sit on both sides of each point where a comma appears, such as 999 and 1000.
    // INT_MIN matters because its magnitude does not fit in an int.
    std::vector<int> values = {0,           1,       -1,         12,      999,      -999,
                               1000,        -1000,   9999,       10000,   -10000,   99999,
                               100000,      999999,  1000000,    1234567, -1234567, INT_MAX,
                               INT_MAX - 1, INT_MIN, INT_MIN + 1};
    std::mt19937 generator(20240607);
    std::uniform_int_distribution<int> any(INT_MIN, INT_MAX);
    for (int i = 0; i < 200; ++i) {
        values.push_back(any(generator));
    }
    for (int value : values) {
        EXPECT_EQ(StringUtil::formatWithCommas(value), reference.format(value)) << value;
    }
}

TEST(FormatWithCommas, GroupsInThreesWhateverTheGlobalLocale) {
    struct Case {
        int value;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {-1234567, "-1,234,567"},
        {INT_MAX, "2,147,483,647"},
        {INT_MIN, "-2,147,483,648"},
    };

    // German groups with '.', so a formatter that took the global locale's punctuation
    // would show it here.
    std::locale german;
    try {
        german = std::locale("de_DE.UTF-8");
    } catch (const std::runtime_error&) {
        FAIL() << "the de_DE.UTF-8 locale is missing: install Debian's locales-all";
    }
    ASSERT_EQ(std::use_facet<std::numpunct<char>>(german).thousands_sep(), '.');
    const std::locale previous = std::locale::global(german);
    // EXPECT rather than ASSERT: a fatal failure would return here and leave the German locale set
    // for later tests in the process.
    for (const Case& c : cases) {
        EXPECT_EQ(StringUtil::formatWithCommas(c.value), c.text);
    }
    std::locale::global(previous);

    for (const Case& c : cases) {
        EXPECT_EQ(StringUtil::formatWithCommas(c.value), c.text) << "under the classic locale";
    }
}

}  // namespace
