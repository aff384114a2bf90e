// Cells and rows come from the block pools, whose slabs LeakSanitizer does not look into:
// it reports only what a leaked cell or row holds on the heap (a long text, a row's list),
// and nothing at all for a short text. So every SQL test program ends by asking the pools
// what is still in use, and fails when a cell or row was never deleted.
#include "PooledLeakCheck.h"

#include "sql/BlockPool.h"
#include "sql/SqlCell.h"
#include "sql/SqlRow.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace sqltest {

namespace {

std::string counted(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

class PooledLeakCheck : public ::testing::Environment {
public:
    void TearDown() override {
        EXPECT_EQ(leakedPooledObjects(), "")
            << "a test made a cell or row that nobody deleted: the row that lists a cell "
               "owns it, and a table owns its rows";
    }
};

[[maybe_unused]] ::testing::Environment* const kLeakCheckRegistration =
    ::testing::AddGlobalTestEnvironment(new PooledLeakCheck);

}  // namespace

std::string leakedPooledObjects() {
    const std::size_t cells = sql::BlockPool<sizeof(SqlCell)>::blocksInUse();
    const std::size_t rows = sql::BlockPool<sizeof(SqlRow)>::blocksInUse();
    if (cells == 0 && rows == 0) {
        return "";
    }
    return counted(cells, "cell", "cells") + " and " + counted(rows, "row", "rows") +
           " from the pools were never deleted";
}

}  // namespace sqltest
