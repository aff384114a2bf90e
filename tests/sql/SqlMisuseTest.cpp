// Mistakes a caller can make with the table model. Debug builds stop at an assert that
// names the fix; release builds, which these tests run as, must fail safely: nothing
// written out of bounds, no cell lost or deleted twice (AddressSanitizer watches the pooled
// cells for a use after delete, and every SQL test program checks at its end that none was
// lost).
#include "CountedCell.h"
#include "sql/SqlCell.h"
#include "sql/SqlColumn.h"
#include "sql/SqlObject.h"
#include "sql/SqlRow.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

#ifdef NDEBUG
constexpr bool kAssertsStopMistakes = false;
#else
constexpr bool kAssertsStopMistakes = true;
#endif

}  // namespace

TEST(SqlMisuse, OutOfRangePositionsNeitherCorruptNorLoseCells) {
    if (kAssertsStopMistakes)
        GTEST_SKIP() << "an assert stops these calls in debug builds";
    SqlRow owner;
    SqlColumn column;
    owner.addCell(column.newCellAt(5));   // past the end: appended
    owner.addCell(column.newCellAt(-1));  // negative: appended
    EXPECT_EQ(column.cells(), owner.cells());
    column.removeCellAt(2);
    column.removeCellAt(-1);
    EXPECT_EQ(column.numberOfCells(), 2);

    const int before = CountedCell::alive();
    {
        SqlRow row;
        row.addCell(new CountedCell(1), 3);   // past the end: appended, still owned
        row.addCell(new CountedCell(2), -2);  // negative: appended as well
        EXPECT_EQ(row.numberOfCells(), 2);
        EXPECT_EQ(row.cellAt(1)->getIntegerValue(), 2);
    }
    EXPECT_EQ(CountedCell::alive(), before);
}

TEST(SqlMisuse, TableCallsWithMissingPartsDoNotCrash) {
    if (kAssertsStopMistakes)
        GTEST_SKIP() << "an assert stops these calls in debug builds";
    const int before = CountedCell::alive();
    {
        SqlObject table("t");
        table.setColumnNames(nullptr, nullptr);
        table.addColumn(nullptr);
        table.addRow(nullptr);
        EXPECT_EQ(table.numberOfColumns(), 0);

        table.setColumnNames("a", nullptr);
        // One cell more than there are columns: the row keeps and later deletes it.
        table.addRow(new SqlRow(new CountedCell(1), new CountedCell(2), nullptr));
        EXPECT_EQ(table.numberOfRows(), 1);
        EXPECT_EQ(table.toString(), "table: t; number of rows: 1\ninfo\n\t''\t\n");
    }
    EXPECT_EQ(CountedCell::alive(), before);
}

TEST(SqlMisuse, NullEntriesAndMissingColumnsRenderWithoutReadingThroughNull) {
    SqlObject table("t");
    table.setColumnNames("a", nullptr);
    table.setIdFieldIndexes(3, -1);  // names no column
    EXPECT_EQ(table.toCreateTableQuery(),
              "CREATE TABLE IF NOT EXISTS t(\n\ta\tTEXT,\n\tPRIMARY KEY()\n\n);");
    SqlCell cell(1);
    EXPECT_EQ(table.getCellValueStr(nullptr, &cell), "");
    EXPECT_EQ(table.getCellValueStr(table.columnAt(0), nullptr), "");

    SqlColumn column;
    column.setName("c");
    column.addCell(nullptr);
    EXPECT_EQ(column.toString(), "column: c; data type = 1; data size =1\ndata: \nnull, ");
    SqlRow row;
    row.addCell(nullptr);
    EXPECT_EQ(row.toString(), "row; data size =1\ndata: \nnull, ");
    std::unique_ptr<SqlColumn> copy(column.clone());
    EXPECT_EQ(copy->numberOfCells(), 1);
    EXPECT_EQ(copy->cellAt(0), nullptr);
}
