// Mistakes a caller can make with the table model. Each is caught by an assert that names
// the fix, and what follows must still fail safely, as it does in builds without asserts:
// nothing written out of bounds, no cell lost or deleted twice (AddressSanitizer watches the
// pooled cells for a use after delete, and every SQL test program checks at its end that
// none was lost).
#include "CountedCell.h"
#include "sql/SqlCell.h"
#include "sql/SqlColumn.h"
#include "sql/SqlObject.h"
#include "sql/SqlRow.h"
#include "support/AssertRecorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using testsupport::AssertRecorder;

TEST(SqlMisuse, OutOfRangePositionsNeitherCorruptNorLoseCells) {
    AssertRecorder asserts;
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
    const std::string newCell = "SqlColumn::newCellAt: pass a position from 0 to numberOfCells()";
    const std::string removeCell =
        "SqlColumn::removeCellAt: pass an index from 0 to below numberOfCells()";
    const std::string addCell = "SqlRow::addCell: pass an index from 0 to numberOfCells()";
    EXPECT_EQ(asserts.messages(), AssertRecorder::whereChecked({newCell, newCell, removeCell,
                                                                removeCell, addCell, addCell}));
}

TEST(SqlMisuse, TableCallsWithMissingPartsDoNotCrash) {
    AssertRecorder asserts;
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
    EXPECT_EQ(asserts.messages(),
              AssertRecorder::whereChecked({
                  "SqlObject::setColumnNames: the first argument must be a name, not null",
                  "SqlObject::addColumn: pass a column, not null",
                  "SqlObject::addRow: pass a row, not null",
                  "SqlObject::addRow: the row has more cells than the table has columns; add the "
                  "columns first",
              }));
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
