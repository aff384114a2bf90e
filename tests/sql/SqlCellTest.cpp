/*
 * Checks a single table cell: what a new cell holds, how it prints itself and what its clone
 * shares with it. A cell carries a text, an int, a real and a bool slot side by side, and
 * toString() prints all four, so one expected string shows the slot that was set and the others
 * that must keep their defaults. The first test runs a list of factories against expected slots;
 * the later ones write through the setters and read back through the getters and the debug text.
 */
#include "sql/SqlCell.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

TEST(SqlCell, EachConstructorSetsOnlyItsOwnSlot) {
    struct Case {
        const char* what;
        std::function<SqlCell*()> make;
        std::string text;
        int integer;
        float real;
        bool boolean;
        std::string debugText;
    };
    const std::vector<Case> cases = {
        {"default", [] { return new SqlCell(); }, "", 0, 0.0f, false,
         "cell: text(), int(0), real(0.000000), bool(0)"},
        {"int", [] { return new SqlCell(7); }, "", 7, 0.0f, false,
         "cell: text(), int(7), real(0.000000), bool(0)"},
        {"negative int", [] { return new SqlCell(-42); }, "", -42, 0.0f, false,
         "cell: text(), int(-42), real(0.000000), bool(0)"},
        {"float", [] { return new SqlCell(2.5f); }, "", 0, 2.5f, false,
         "cell: text(), int(0), real(2.500000), bool(0)"},
        {"bool", [] { return new SqlCell(true); }, "", 0, 0.0f, true,
         "cell: text(), int(0), real(0.000000), bool(1)"},
        {"std::string", [] { return new SqlCell(std::string("it's")); }, "it's", 0, 0.0f, false,
         "cell: text(it's), int(0), real(0.000000), bool(0)"},
        // A literal must not fall into the bool constructor.
        {"string literal", [] { return new SqlCell("apple"); }, "apple", 0, 0.0f, false,
         "cell: text(apple), int(0), real(0.000000), bool(0)"},
    };
    for (const Case& c : cases) {
        // The factory returns a cell made with new, so the unique_ptr must take it over to have it
        // deleted after each round.
        std::unique_ptr<SqlCell> cell(c.make());
        EXPECT_EQ(cell->getTextValue(), c.text) << c.what;
        EXPECT_EQ(cell->getIntegerValue(), c.integer) << c.what;
        // Comparing floats exactly works because 0 and 2.5 have exact binary forms; a value such
        // as 0.1 would need its f suffix here.
        EXPECT_EQ(cell->getRealValue(), c.real) << c.what;
        EXPECT_EQ(cell->getBooleanValue(), c.boolean) << c.what;
        EXPECT_EQ(cell->toString(), c.debugText) << c.what;
    }
}

TEST(SqlCell, DebugTextShowsTextBytesUnchanged) {
    // A percent sign or a line feed in the text is data, not formatting.
    SqlCell cell(std::string("100%s\nnext"));
    cell.setRealValue(-0.5f);
    EXPECT_EQ(cell.toString(), "cell: text(100%s\nnext), int(0), real(-0.500000), bool(0)");
}

namespace {

// Reads its values from its own getters, so a clone shows whether clone() asks the
// virtual getters rather than the stored fields.
class ComputedCell : public SqlCell {
public:
    std::string getTextValue() override { return "computed"; }
    int getIntegerValue() override { return 11; }
    bool getBooleanValue() override { return true; }
    float getRealValue() override { return 1.25f; }
};

}  // namespace

TEST(SqlCell, CloneIsAnIndependentCopyReadThroughTheVirtualGetters) {
    SqlCell source(std::string("apple"));
    source.setIntegerValue(3);
    source.setRealValue(0.75f);
    source.setBooleanValue(true);

    std::unique_ptr<SqlCell> copy(source.clone());
    // Every slot of the source differs from its default, so equal text means that none was left
    // out of the copy.
    EXPECT_EQ(copy->toString(), source.toString());
    copy->setTextValue("pear");
    copy->setIntegerValue(4);
    EXPECT_EQ(source.getTextValue(), "apple");
    EXPECT_EQ(source.getIntegerValue(), 3);

    // The stored slots here still have their defaults, so a clone that copied them would print
    // int(0) instead of int(11).
    ComputedCell computed;
    std::unique_ptr<SqlCell> fromComputed(computed.clone());
    EXPECT_EQ(fromComputed->toString(), "cell: text(computed), int(11), real(1.250000), bool(1)");
}
