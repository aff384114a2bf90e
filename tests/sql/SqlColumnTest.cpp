/*
 * Checks the column side of the table model: name, type, index, the order of the cells, the debug
 * text and the clone. A column only lists pointers to its cells, while a SqlRow deletes the cells
 * it was given, so the tests hand the cells to a row that serves as owner. Column and row may be
 * destroyed in either order, since a column leaves its cells alone even in its destructor.
 */
#include "sql/SqlColumn.h"

#include "sql/SqlCell.h"
#include "sql/SqlRow.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

TEST(SqlColumn, StartsAsAnEmptyTextColumnAtIndexZero) {
    SqlColumn column;
    EXPECT_EQ(column.getName(), "");
    EXPECT_EQ(column.getType(), SqlTypeText);
    EXPECT_EQ(column.getIndex(), 0);
    EXPECT_EQ(column.numberOfCells(), 0);
    EXPECT_EQ(column.toString(), "column: ; data type = 1; data size =0\ndata: \n");
}

TEST(SqlColumn, SetTypeByNumberTakesOnlyKindsWhileByEnumStoresAnyValue) {
    struct Case {
        bool byEnum;
        int value;
        int expectedType;
        const char* expectedTypeString;
    };
    // Given as an int, 1, 2, 3 and 5 are taken, while 4, 0, -1 and 6 leave a new column at text.
    // Given as the enum, 4 and 0 are stored as they are and read "NULL" as a type string. Type 5
    // has no name of its own there and reads "INT".
    const std::vector<Case> cases = {
        {false, 1, 1, "TEXT"}, {false, 2, 2, "INT"},  {false, 3, 3, "REAL"},  {false, 5, 5, "INT"},
        {false, 4, 1, "TEXT"}, {false, 0, 1, "TEXT"}, {false, -1, 1, "TEXT"}, {false, 6, 1, "TEXT"},
        {true, 4, 4, "NULL"},  {true, 0, 0, "NULL"},  {true, 3, 3, "REAL"},
    };
    for (const Case& c : cases) {
        SqlColumn column;  // text at first
        if (c.byEnum) {
            // The cast chooses the overload: a plain int would go to the one that refuses 4 and 0.
            column.setType(static_cast<SqlType>(c.value));
        } else {
            column.setType(c.value);
        }
        EXPECT_EQ(static_cast<int>(column.getType()), c.expectedType)
            << (c.byEnum ? "enum " : "int ") << c.value;
        EXPECT_EQ(column.getTypeString(), c.expectedTypeString)
            << (c.byEnum ? "enum " : "int ") << c.value;
    }
}

TEST(SqlColumn, NewCellsGoWhereAskedAndRemovingShiftsLaterEntries) {
    SqlColumn column;
    SqlRow owner;  // the cells need an owner: the column never deletes them
    SqlCell* b = column.newCell();
    SqlCell* d = column.newCell();
    // The list starts as b, d. Position 0 makes it a, b, d, and position 2 then makes it a, b, c,
    // d, so each position counts entries as they stand at the time of the call.
    SqlCell* a = column.newCellAt(0);
    SqlCell* c = column.newCellAt(2);
    SqlCell* e = column.newCellAt(4);  // the number of cells appends
    owner.addCells({a, b, c, d, e});
    EXPECT_EQ(column.cells(), (std::vector<SqlCell*>{a, b, c, d, e}));

    column.removeCellAt(1);
    EXPECT_EQ(column.cells(), (std::vector<SqlCell*>{a, c, d, e}));
    EXPECT_EQ(column.numberOfCells(), 4);
    b->setTextValue("still alive");  // removed from the column, not deleted
    EXPECT_EQ(b->getTextValue(), "still alive");

    // cells() is the list itself.
    column.cells().pop_back();
    // The caller's pop_back() shortened the column from 4 entries to 3; the cell e itself still
    // belongs to the row.
    EXPECT_EQ(column.numberOfCells(), 3);
}

TEST(SqlColumn, CellAtTestsItsBounds) {
    SqlColumn column;
    SqlRow owner;
    owner.addCell(column.newCell());
    owner.addCell(column.newCell());
    EXPECT_EQ(column.cellAt(1), owner.cellAt(1));
    // With two cells the valid indexes are 0 and 1, so 2 is the first one past the end.
    for (int outside : {-1, 2, 100}) {
        EXPECT_THROW(column.cellAt(outside), std::out_of_range) << outside;
    }
    EXPECT_EQ(column.numberOfCells(), 2);
}

TEST(SqlColumn, NeverDeletesItsCells) {
    // Run under AddressSanitizer: a column that deleted a cell would make the reads below
    // use freed memory, and the row's own delete a double free.
    auto row = std::make_unique<SqlRow>();
    {
        auto column = std::make_unique<SqlColumn>();
        row->addCell(column->newCell());
        row->addCell(column->newCell());
        // The first cell is now listed twice, so a clear() that deleted its entries would delete
        // that cell twice.
        column->addCells({row->cellAt(0)});
        column->clear();
        EXPECT_EQ(column->numberOfCells(), 0);
        // One entry is left in the list on purpose, so that the destructor is tested as well as
        // clear().
        column->addCell(row->cellAt(1));
    }  // the column is destroyed here
    row->cellAt(0)->setIntegerValue(1);
    row->cellAt(1)->setIntegerValue(2);
    EXPECT_EQ(row->cellAt(0)->getIntegerValue() + row->cellAt(1)->getIntegerValue(), 3);
}

TEST(SqlColumn, DebugTextListsTheSlotItsTypeNames) {
    struct Case {
        int type;
        std::string expected;
    };
    // Each entry is followed by a comma and a space, the last one too. Type 4 names no slot, so
    // both entries are empty and only the separators remain. The first cell's bool was never set
    // and prints 0.
    const std::vector<Case> cases = {
        {SqlTypeInteger, "column: id; data type = 2; data size =2\ndata: \n1, 2, "},
        {SqlTypeText, "column: id; data type = 1; data size =2\ndata: \none, two, "},
        {SqlTypeReal, "column: id; data type = 3; data size =2\ndata: \n0.500000, 1.000000, "},
        {SqlTypeBoolean, "column: id; data type = 5; data size =2\ndata: \n0, 1, "},
        {4, "column: id; data type = 4; data size =2\ndata: \n, , "},
    };
    SqlRow owner;
    SqlCell* first = new SqlCell(std::string("one"));
    first->setIntegerValue(1);
    first->setRealValue(0.5f);
    SqlCell* second = new SqlCell(std::string("two"));
    second->setIntegerValue(2);
    second->setRealValue(1.0f);
    second->setBooleanValue(true);
    owner.addCells({first, second});
    for (const Case& c : cases) {
        SqlColumn column;
        column.setName("id");
        column.setType(static_cast<SqlType>(c.type));
        column.addCells({first, second});
        EXPECT_EQ(column.toString(), c.expected) << "type " << c.type;
    }

    SqlColumn empty;
    empty.setName("id");
    EXPECT_EQ(empty.toString(), "column: id; data type = 1; data size =0\ndata: \n");
}

TEST(SqlColumn, CloneCopiesNameTypeAndCellsIntoNewCellsAtIndexZero) {
    SqlRow owner;
    SqlColumn source;
    source.setName("score");
    source.setType(SqlTypeInteger);
    // An index other than 0 is needed here, or the copy's 0 could not be told from a copied value.
    source.setIndex(3);
    owner.addCell(source.newCell());
    owner.addCell(source.newCell());
    source.cellAt(0)->setIntegerValue(10);
    source.cellAt(1)->setIntegerValue(20);

    std::unique_ptr<SqlColumn> copy(source.clone());
    SqlRow copyOwner;
    // The cloned cells have no owner until a row takes them; without this line they would leak.
    copyOwner.addCells(copy->cells());

    EXPECT_EQ(copy->getName(), "score");
    EXPECT_EQ(copy->getType(), SqlTypeInteger);
    EXPECT_EQ(copy->getIndex(), 0);
    ASSERT_EQ(copy->numberOfCells(), 2);
    EXPECT_NE(copy->cellAt(0), source.cellAt(0));
    EXPECT_EQ(copy->toString(), "column: score; data type = 2; data size =2\ndata: \n10, 20, ");

    copy->cellAt(0)->setIntegerValue(99);
    EXPECT_EQ(source.cellAt(0)->getIntegerValue(), 10);
}
