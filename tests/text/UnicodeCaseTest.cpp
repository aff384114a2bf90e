/*
 * Checks the two case tables and the functions that map through them. The tables are parallel:
 * entry i of the lower table pairs with entry i of the upper one. Order, terminators and block
 * counts are tested first, then isIrregular divides the pairs into those compared with ICU and
 * those held to fixed partners. The remaining tests call the character functions and the in-place
 * string forms. A change to the tables may need matching changes in isIrregular, the block counts
 * and the number of irregular pairs.
 */
#include "text/UnicodeCase.h"

#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using unicode_case::kPairCount;
using unicode_case::lowerTable;
using unicode_case::upperTable;

bool isGeorgianLetter(wchar_t ch) {
    // The range holds 38 letters, the same number the Georgian block is expected to have.
    return ch >= 0x10D0 && ch <= 0x10F5;
}

// The pairs whose partner is not the simple upper-case mapping of today's Unicode.
bool isIrregular(wchar_t lower) {
    // Two single letters and 38 Georgian ones make the 40 pairs that the ICU comparison leaves
    // out.
    return lower == 0x0131 || lower == 0x0258 || isGeorgianLetter(lower);
}

// The terminating zero sits at index kPairCount, so each table has one entry more than there are
// pairs. Strict order also rules out duplicates in the lower table. The upper table is not tested
// for order, and U+0049 does stand in it twice.
TEST(UnicodeCase, TablesAreParallelAscendingAndTerminated) {
    const wchar_t* lower = lowerTable();
    const wchar_t* upper = upperTable();
    EXPECT_EQ(lower[kPairCount], 0);
    EXPECT_EQ(upper[kPairCount], 0);
    for (int i = 0; i < kPairCount; ++i) {
        SCOPED_TRACE(testing::Message() << "entry " << i);
        EXPECT_GT(lower[i], 0);
        EXPECT_GT(upper[i], 0);
        EXPECT_LT(lower[i], 0x10000) << "every entry is in the Basic Multilingual Plane";
        EXPECT_LT(upper[i], 0x10000);
        if (i > 0) {
            EXPECT_LT(lower[i - 1], lower[i]) << "ordered by the lower-case code point";
        }
    }
}

TEST(UnicodeCase, LowerTableCoversEachBlockWithItsListedNumberOfPairs) {
    struct Block {
        const char* name;
        wchar_t first;
        wchar_t last;
        int pairs;
    };
    const Block blocks[] = {
        {"Basic Latin", 0x0000, 0x007F, 26},
        {"Latin-1 Supplement", 0x0080, 0x00FF, 31},
        {"Latin Extended-A", 0x0100, 0x017F, 62},
        {"Latin Extended-B", 0x0180, 0x024F, 53},
        {"IPA Extensions", 0x0250, 0x02AF, 18},
        {"Greek and Coptic", 0x0370, 0x03FF, 40},
        {"Cyrillic", 0x0400, 0x04FF, 110},
        {"Armenian", 0x0530, 0x058F, 38},
        {"Georgian", 0x10A0, 0x10FF, 38},
        {"Latin Extended Additional", 0x1E00, 0x1EFF, 120},
        {"Greek Extended", 0x1F00, 0x1FFF, 78},
        {"Enclosed Alphanumerics", 0x2460, 0x24FF, 26},
        {"Halfwidth and Fullwidth Forms", 0xFF00, 0xFFEF, 26},
    };
    int total = 0;
    for (const Block& block : blocks) {
        int found = 0;
        for (int i = 0; i < kPairCount; ++i) {
            // Each comparison adds 0 or 1.
            found += lowerTable()[i] >= block.first && lowerTable()[i] <= block.last;
        }
        EXPECT_EQ(found, block.pairs) << block.name;
        total += found;
    }
    // The blocks do not overlap, so an entry is counted once at most and the total falls short if
    // one lies outside them. The listed numbers add up to 666.
    EXPECT_EQ(total, kPairCount) << "no entry outside the listed blocks";
}

TEST(UnicodeCase, RegularPairsAgreeWithIcuSimpleCaseMapping) {
    int regular = 0;
    for (int i = 0; i < kPairCount; ++i) {
        const wchar_t lower = lowerTable()[i];
        const wchar_t upper = upperTable()[i];
        if (isIrregular(lower)) {
            continue;
        }
        ++regular;
        EXPECT_EQ(u_toupper(lower), upper) << std::hex << "U+" << lower;
        EXPECT_EQ(u_tolower(upper), lower) << std::hex << "U+" << upper;
    }
    // Keeps isIrregular honest: if it took in more pairs, they would drop out of the ICU
    // comparison unnoticed.
    EXPECT_EQ(regular, kPairCount - 40);
}

TEST(UnicodeCase, IrregularPairsHoldAsChosen) {
    struct Pair {
        wchar_t lower;
        wchar_t upper;
    };
    std::vector<Pair> pairs = {{0x0131, 0x0049}, {0x0258, 0x018E}};
    // The capitals lie 0x30 lower: U+10D0 pairs with U+10A0, and U+10F5 with U+10C5.
    for (wchar_t ch = 0x10D0; ch <= 0x10F5; ++ch) {
        pairs.push_back({ch, static_cast<wchar_t>(ch - 0x30)});
    }
    for (const Pair& pair : pairs) {
        SCOPED_TRACE(testing::Message() << std::hex << "U+" << pair.lower);
        EXPECT_EQ(toupperUnic(pair.lower), pair.upper);
        // The table really departs from Unicode here; otherwise the pair is no exception.
        // (wchar_t is unsigned on ARM64 and signed on x86-64; ICU's code points are int.)
        const auto lower = static_cast<UChar32>(static_cast<uint32_t>(pair.lower));
        const auto upper = static_cast<UChar32>(static_cast<uint32_t>(pair.upper));
        // One failing direction is enough. For U+0131 ICU agrees on the capital U+0049, but
        // lower-cases that to U+0069.
        EXPECT_FALSE(u_toupper(lower) == upper && u_tolower(upper) == lower);
    }
    // U+0049 stands twice in the upper table: the earlier pair wins when lower-casing.
    EXPECT_EQ(tolowerUnic(0x0049), 0x0069);
    EXPECT_EQ(tolowerUnic(0x018E), 0x0258);
    EXPECT_EQ(tolowerUnic(0x10A0), 0x10D0);
    EXPECT_EQ(tolowerUnic(0x10C5), 0x10F5);
}

TEST(UnicodeCase, EveryPairMapsBothWays) {
    for (int i = 0; i < kPairCount; ++i) {
        const wchar_t lower = lowerTable()[i];
        const wchar_t upper = upperTable()[i];
        EXPECT_EQ(toupperUnic(lower), upper) << std::hex << "U+" << lower;
        // The capital of dotless i is U+0049, which goes back to U+0069, the earlier of its two
        // entries.
        if (lower != 0x0131) {
            EXPECT_EQ(tolowerUnic(upper), lower) << std::hex << "U+" << upper;
        }
    }
}

TEST(UnicodeCase, CharactersOutsideTheTablesComeBackUnchanged) {
    // The last values probe the limits of a lookup. Minus one is negative where wchar_t is signed
    // and the largest value where it is unsigned, so neither bound can be left unchecked.
    const wchar_t unchanged[] = {
        L'0',
        L'9',
        L'!',
        L' ',
        0x00DF,  // sharp s has no single upper-case partner
        0x03C2,  // final sigma is not in the lower table
        0x01C5,
        0x01C8,
        0x01CB,
        0x01F2,  // title-case digraphs are in neither table
        0x01DD,  // turned e: its capital pairs with U+0258 instead
        0x1C90,  // modern Georgian capital, not in the upper table
        0xD800,
        0xFFFF,
        0x1F600,  // beyond the Basic Multilingual Plane
        static_cast<wchar_t>(-1),
    };
    for (wchar_t ch : unchanged) {
        EXPECT_EQ(toupperUnic(ch), ch) << std::hex << "U+" << ch;
        EXPECT_EQ(tolowerUnic(ch), ch) << std::hex << "U+" << ch;
    }
    // Zero also ends the tables, so it must map to itself and not to a letter.
    EXPECT_EQ(toupperUnic(0), 0);
    EXPECT_EQ(tolowerUnic(0), 0);
    EXPECT_EQ(toupperUnic(L'a'), L'A');
    EXPECT_EQ(tolowerUnic(L'A'), L'a');
}

TEST(UnicodeCase, StringFormsMapInPlaceUpToTheTerminator) {
    struct Case {
        std::wstring text;
        std::wstring upper;
        std::wstring lower;
    };
    const Case cases[] = {
        {L"ab", L"AB", L"ab"},
        {L"", L"", L""},
        {L"Straße 42!", L"STRAßE 42!", L"straße 42!"},
        {L"\u0446\u0430\u0440\u044C", L"\u0426\u0410\u0420\u042C", L"\u0446\u0430\u0440\u044C"},
        {L"\u01C4\u01C5\u01C6", L"\u01C4\u01C5\u01C4", L"\u01C6\u01C5\u01C6"},
        {L"\u0131I", L"II", L"\u0131i"},
    };
    // The string forms overwrite their argument, so each direction starts from a fresh copy. The
    // terminator that data() guarantees is what stops them, at once for the empty text.
    for (const Case& c : cases) {
        std::wstring upper = c.text;
        toupperUnicStr(upper.data());
        EXPECT_EQ(upper, c.upper);
        std::wstring lower = c.text;
        tolowerUnicStr(lower.data());
        EXPECT_EQ(lower, c.lower);
    }

    wchar_t buffer[] = {L'a', L'b', 0, L'c', L'd', 0};
    toupperUnicStr(buffer);
    // The explicit length of 6 carries the comparison past the inner zero; without it both strings
    // would end after "AB".
    EXPECT_EQ(std::wstring(buffer, 6), std::wstring(L"AB\0cd\0", 6))
        << "nothing after the terminator changes";
}

}  // namespace
