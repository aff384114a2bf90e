// Cells and rows live in the block pools in every build. Under AddressSanitizer a freed one
// is poisoned, so touching it afterwards stops the program with a report, as touching a
// freed heap object would. A block is reused as soon as it is made again, so only a use
// before the next cell or row of its size is made is sure to be caught.
#include "CountedCell.h"
#include "PooledLeakCheck.h"
#include "sql/BlockPoisoning.h"
#include "sql/SqlCell.h"
#include "sql/SqlColumn.h"
#include "sql/SqlObject.h"
#include "sql/SqlRow.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

constexpr const char* kPoisonReport = "AddressSanitizer: use-after-poison";

TEST(PooledObjects, ACellReadAfterItsRowWasDeletedIsReported) {
    if (!sql::kPoisonedBlocks)
        GTEST_SKIP() << "freed blocks are poisoned under AddressSanitizer only";
    EXPECT_DEATH(
        {
            auto* row = new SqlRow(new SqlCell(7), nullptr);
            SqlCell* kept = row->cellAt(0);
            delete row;
            std::printf("%d\n", kept->getIntegerValue());
        },
        kPoisonReport);
}

TEST(PooledObjects, ARowReadAfterItsTableWasDeletedIsReported) {
    if (!sql::kPoisonedBlocks)
        GTEST_SKIP() << "freed blocks are poisoned under AddressSanitizer only";
    EXPECT_DEATH(
        {
            auto* table = new SqlObject("t");
            table->setColumnNames("a", nullptr);
            table->addRow(new SqlRow(new SqlCell(1), nullptr));
            SqlRow* kept = table->rowAt(0);
            delete table;
            std::printf("%d\n", kept->numberOfCells());
        },
        kPoisonReport);
}

TEST(PooledObjects, ACellDeletedTwiceIsReported) {
    if (!sql::kPoisonedBlocks)
        GTEST_SKIP() << "freed blocks are poisoned under AddressSanitizer only";
    EXPECT_DEATH(
        {
            auto* row = new SqlRow(new SqlCell(1), nullptr);
            SqlCell* cell = row->cellAt(0);
            delete row;
            delete cell;  // the row deleted it already
        },
        kPoisonReport);
}

TEST(PooledObjects, ACellWrittenAfterItWasFreedIsReported) {
    if (!sql::kPoisonedBlocks)
        GTEST_SKIP() << "freed blocks are poisoned under AddressSanitizer only";
    EXPECT_DEATH(
        {
            SqlColumn column;
            SqlCell* cell = column.newCell();
            auto* row = new SqlRow(cell, nullptr);
            delete row;  // the column still lists the cell, which is gone
            column.cellAt(0)->setIntegerValue(3);
        },
        kPoisonReport);
}

TEST(PooledObjects, ALeakedCellOrRowIsCountedUntilItIsDeleted) {
    ASSERT_EQ(sqltest::leakedPooledObjects(), "");
    SqlCell* cell = new CountedCell(3);  // a subclass of the same size comes from the pool too
    EXPECT_EQ(sqltest::leakedPooledObjects(),
              "1 cell and 0 rows from the pools were never deleted");
    SqlRow* row = new SqlRow(new SqlCell(1), new SqlCell(2), nullptr);
    EXPECT_EQ(sqltest::leakedPooledObjects(),
              "3 cells and 1 row from the pools were never deleted");
    delete row;
    delete cell;
    EXPECT_EQ(sqltest::leakedPooledObjects(), "");
}

}  // namespace
