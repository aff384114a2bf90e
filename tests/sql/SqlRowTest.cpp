/*
 * Checks how a row takes in, replaces, hands out and frees its cells. A row owns the cells it
 * holds, so the tests create them with new and leave the deleting to the row's destructor. The
 * exception is a cell pushed out by a replacement, which falls back to the caller. Where lifetime
 * matters, CountedCell::alive() is read before an inner scope and again after the row in that
 * scope has gone.
 */
#include "sql/SqlRow.h"

#include "CountedCell.h"
#include "sql/SqlCell.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

TEST(SqlRow, VariadicListsStopAtTheClosingNullPointer) {
    SqlCell* a = new SqlCell(1);
    SqlCell* b = new SqlCell(2);
    SqlRow row(a, b, nullptr);
    EXPECT_EQ(row.cells(), (std::vector<SqlCell*>{a, b}));

    SqlCell* c = new SqlCell(3);
    row.addCells(c, nullptr);
    EXPECT_EQ(row.cells(), (std::vector<SqlCell*>{a, b, c}));

    SqlCell* d = new SqlCell(4);
    SqlCell* e = new SqlCell(5);
    row.addCells(d, e, nullptr);
    EXPECT_EQ(row.numberOfCells(), 5);
    EXPECT_EQ(row.cellAt(4), e);

    SqlRow single(new SqlCell(9), nullptr);
    EXPECT_EQ(single.numberOfCells(), 1);
}

TEST(SqlRow, AddCellAtAnOccupiedPlaceReplacesAndAtTheEndAppends) {
    const int before = CountedCell::alive();
    {
        // Three counted cells are made in this scope: the row's destructor deletes `replacement`
        // and `second`, and the test deletes `first`. Leaving out either part would keep the last
        // count above `before`.
        SqlRow row;
        auto* first = new CountedCell(1);
        auto* second = new CountedCell(2);
        row.addCell(first, 0);   // empty row: 0 is the end
        row.addCell(second, 1);  // n cells, index n: appended
        EXPECT_EQ(row.cells(), (std::vector<SqlCell*>{first, second}));

        auto* replacement = new CountedCell(3);
        row.addCell(replacement, 0);
        EXPECT_EQ(row.cells(), (std::vector<SqlCell*>{replacement, second}));
        // The replaced cell is not the row's any more and is still alive: its holder deletes it.
        EXPECT_EQ(first->getIntegerValue(), 1);
        EXPECT_EQ(CountedCell::alive(), before + 3);
        delete first;
    }
    EXPECT_EQ(CountedCell::alive(), before);
}

TEST(SqlRow, DestroyingARowDeletesItsCellsAndSkipsNullEntries) {
    const int before = CountedCell::alive();
    {
        SqlRow row(new CountedCell(1), new CountedCell(2), nullptr);
        row.addCell(nullptr);
        // In a vector a null is an ordinary entry, while in the variadic list above it ends the
        // list. The row therefore holds 1, 2, null, 3, null: five entries but three live cells.
        row.addCells(std::vector<SqlCell*>{new CountedCell(3), nullptr});
        EXPECT_EQ(row.numberOfCells(), 5);
        EXPECT_EQ(CountedCell::alive(), before + 3);
    }
    EXPECT_EQ(CountedCell::alive(), before);
}

TEST(SqlRow, CellAtTestsItsBounds) {
    SqlRow row(new SqlCell(1), nullptr);
    EXPECT_EQ(row.cellAt(0)->getIntegerValue(), 1);
    // With one cell, -1 lies before the start, 1 equals the count and is the first index past the
    // end, and 7 is well beyond it.
    for (int outside : {-1, 1, 7}) {
        EXPECT_THROW(row.cellAt(outside), std::out_of_range) << outside;
    }
    EXPECT_EQ(row.numberOfCells(), 1);
}

TEST(SqlRow, DebugTextListsEveryCell) {
    SqlRow empty;
    EXPECT_EQ(empty.toString(), "row; data size =0\ndata: \n");

    SqlRow row(new SqlCell(7), new SqlCell(std::string("apple")), nullptr);
    EXPECT_EQ(row.toString(),
              "row; data size =2\ndata: \n"
              "cell: text(), int(7), real(0.000000), bool(0), "
              "cell: text(apple), int(0), real(0.000000), bool(0), ");
}
