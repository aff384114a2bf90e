/*
 * Checks DBHelper's digit test, its defaults, its round trips and its reading of decimal text. The
 * fixture gives each of its tests a store in a fresh folder and redirects the engine log into
 * m_lines, which is how a quiet default for a missing key is told from a logged default for bad
 * text. Several tests write with one type's saver and read with another's getter, because long
 * values and strings share a slot.
 */
#include "settings/DBHelper.h"

#include "engine/base/Log.h"
#include "settings/TempStore.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

class DBHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_store.isReady());
        engine::setLogSink([this](const std::string& line) { m_lines.push_back(line); });
    }
    // The sink captures `this`, so it is replaced before the fixture is destroyed; a later log
    // line would otherwise be pushed into a dead vector.
    void TearDown() override { engine::setLogSink({}); }

    TempStore m_store;
    std::vector<std::string> m_lines;
};

TEST(DBHelperIsNumber, AcceptsOnlyAsciiDigits) {
    // '/' and ':' are the ASCII neighbours of '0' and '9', so a range check that is off by one at
    // either end fails here.
    const struct {
        const char* text;
        bool expected;
    } cases[] = {
        {"", true},     {"0", true},    {"007", true},       {"1234567890", true},
        {"-1", false},  {"1.5", false}, {" 12", false},      {"12 ", false},
        {"12a", false}, {"+3", false},  {"\xd9\xa3", false},  // Arabic-Indic three
        {"/", false},   {":", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DBHelper::isNumber(c.text), c.expected) << '"' << c.text << '"';
    }
}

TEST_F(DBHelperTest, MissingKeysGiveTheDefaultOfEveryType) {
    EXPECT_EQ(DBHelper::getString("absent", "fallback"), "fallback");
    EXPECT_EQ(DBHelper::getInt("absent", -7), -7);
    EXPECT_EQ(DBHelper::getLong("absent", -123456L), -123456L);
    EXPECT_FLOAT_EQ(DBHelper::getFloat("absent", 2.5f), 2.5f);
    EXPECT_DOUBLE_EQ(DBHelper::getDouble("absent", -0.125), -0.125);
    EXPECT_TRUE(DBHelper::getBool("music-status", true));
    EXPECT_FALSE(DBHelper::getBool("facebook-logged", false));
    // 1LL << 40 does not fit in 32 bits: a default narrowed to int on its way through would come
    // back as 0.
    for (const long long d : {0LL, -1LL, 1LL << 40, -(1LL << 40), LLONG_MAX, LLONG_MIN}) {
        EXPECT_EQ(DBHelper::getLongLong("absent", d), d);
    }
    EXPECT_TRUE(m_lines.empty());
}

TEST_F(DBHelperTest, SavedValuesReadBackAfterTheStoreIsReopened) {
    DBHelper::saveString("s", "h\xc3\xa9llo");
    DBHelper::saveInt("best-score", INT_MIN);
    DBHelper::saveLong("l", LONG_MAX);
    DBHelper::saveLongLong("ll", LLONG_MIN);
    DBHelper::saveFloat("f", 0.1f);
    DBHelper::saveDouble("d", 1e300);
    DBHelper::saveBool("b", false);
    // Closing the store makes the reads below open the file again, so they show that the values
    // were written out and not just held in memory.
    m_store.reopen();
    EXPECT_EQ(DBHelper::getString("s", ""), "h\xc3\xa9llo");
    EXPECT_EQ(DBHelper::getInt("best-score", 0), INT_MIN);
    EXPECT_EQ(DBHelper::getLong("l", 0), LONG_MAX);
    EXPECT_EQ(DBHelper::getLongLong("ll", 0), LLONG_MIN);
    EXPECT_FLOAT_EQ(DBHelper::getFloat("f", 0.0f), 0.1f);
    EXPECT_DOUBLE_EQ(DBHelper::getDouble("d", 0.0), 1e300);
    // The default is the opposite of the saved value, so a lost key would read as true and fail.
    EXPECT_FALSE(DBHelper::getBool("b", true));
}

TEST_F(DBHelperTest, LongValuesShareTheStringSlotAsDecimalText) {
    // LLONG_MIN has no positive counterpart in the type, so a conversion that negates first would
    // overflow on it.
    const struct {
        long long value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {-42, "-42"},
        {5000000000LL, "5000000000"},
        {LLONG_MIN, "-9223372036854775808"},
    };
    for (const auto& c : cases) {
        DBHelper::saveLongLong("ll", c.value);
        EXPECT_EQ(DBHelper::getString("ll", "x"), c.text);
        EXPECT_EQ(DBHelper::getLongLong("ll", 7), c.value);
    }
    DBHelper::saveLong("l", -99L);
    EXPECT_EQ(DBHelper::getString("l", "x"), "-99");
    DBHelper::saveString("l", "123");
    EXPECT_EQ(DBHelper::getLong("l", 0), 123L);
}

TEST_F(DBHelperTest, DecimalReadsSkipLeadingBlanksAndStopAtTheFirstNonDigit) {
    const struct {
        const char* text;
        // "0012" must give 12, not the 10 of an octal reading, and "3.9" is cut at the point, not
        // rounded to 4.
        long long expected;
    } cases[] = {{"  42", 42}, {"-17xyz", -17}, {"0012", 12}, {"+8", 8}, {"3.9", 3}};
    for (const auto& c : cases) {
        DBHelper::saveString("n", c.text);
        EXPECT_EQ(DBHelper::getLongLong("n", -1), c.expected) << c.text;
        EXPECT_EQ(DBHelper::getLong("n", -1), c.expected) << c.text;
    }
    EXPECT_TRUE(m_lines.empty());
}

TEST_F(DBHelperTest, CorruptOrOutOfRangeTextReadsAsTheDefaultAndIsLogged) {
    // The twenty-digit texts lie beyond the 64-bit range; they must give the default, not a value
    // clamped to LLONG_MAX or LLONG_MIN.
    const char* texts[] = {"", "abc", "-", "   ", "99999999999999999999", "-99999999999999999999"};
    for (const char* text : texts) {
        DBHelper::saveString("n", text);
        // Cleared after the save, so the two lines expected below come from the two reads, one
        // each.
        m_lines.clear();
        EXPECT_EQ(DBHelper::getLongLong("n", 77), 77) << '"' << text << '"';
        EXPECT_EQ(DBHelper::getLong("n", -5L), -5L) << '"' << text << '"';
        ASSERT_EQ(m_lines.size(), 2u) << '"' << text << '"';
        EXPECT_NE(m_lines[0].find("\"n\""), std::string::npos) << m_lines[0];
    }
    // The bad text is left as it was: reading must not destroy what another writer put there.
    EXPECT_EQ(DBHelper::getString("n", ""), "-99999999999999999999");
}

}  // namespace
