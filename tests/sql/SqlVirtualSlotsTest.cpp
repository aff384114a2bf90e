// Subclasses written against these classes rely on the order of their virtual slots, so
// the order is checked here where the ABI makes it visible: under the Itanium C++ ABI on
// x86-64 a pointer to a virtual member function holds 1 + the slot's byte offset; ARM64's
// variant of that ABI keeps the plain byte offset and marks a virtual one in the low bit
// of the this-adjustment instead (code addresses there need not be even).
#include "sql/SqlCell.h"
#include "sql/SqlColumn.h"
#include "sql/SqlObject.h"
#include "sql/SqlRow.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// Reads a virtual function's slot number out of the raw bytes of its member pointer, and gives -1
// for a function that is not virtual. On x86-64 the third virtual function is held as 17: taking
// off the 1 leaves byte offset 16, and dividing by 8-byte pointers gives slot 2. On ARM64 the
// first word is already 16 and is divided as it is.
template <typename MemberFunction>
long slotOf(MemberFunction function) {
    // The reading below relies on two pointer-sized words, the function word first and the
    // this-adjustment second. A member pointer of another size stops the build here rather than
    // giving a meaningless slot.
    static_assert(sizeof(function) == 2 * sizeof(std::ptrdiff_t), "Itanium member pointer");
    std::ptrdiff_t parts[2];
    // Copying the bytes is the permitted way to look inside a member pointer, which cannot be cast
    // to an integer.
    std::memcpy(parts, &function, sizeof parts);
#if defined(__aarch64__)
    const bool isVirtual = (parts[1] & 1) != 0;
    const std::ptrdiff_t offset = parts[0];
#else
    const bool isVirtual = (parts[0] & 1) != 0;
    const std::ptrdiff_t offset = parts[0] - 1;
#endif
    // No position in a list is -1, so a function that loses its `virtual` fails the comparison in
    // expectConsecutive.
    if (!isVirtual) {
        return -1;
    }
    return static_cast<long>(offset / static_cast<std::ptrdiff_t>(sizeof(void*)));
}

using Slots = std::vector<std::pair<std::string, long>>;

// Takes the position in the list as the expected slot, so a list must start with the class's first
// virtual function and leave none out. Under this ABI a virtual destructor takes two slots; one
// declared ahead of the listed functions would move them all by two. EXPECT is used, so one run
// names every function that is out of place.
void expectConsecutive(const Slots& slots) {
    for (size_t i = 0; i < slots.size(); ++i) {
        EXPECT_EQ(slots[i].second, static_cast<long>(i)) << slots[i].first;
    }
}

#if (defined(__x86_64__) || defined(__aarch64__)) && defined(__GXX_ABI_VERSION)
constexpr bool kSlotLayoutKnown = true;
#else
// With false the tests below report themselves as skipped instead of disappearing from the
// results.
constexpr bool kSlotLayoutKnown = false;
#endif

}  // namespace

// A virtual function inserted among these shifts all that follow it and fails the test from that
// point on. One added after the last leaves these ten numbers as they are, and also goes unnoticed
// until it is listed here.
TEST(SqlVirtualSlots, CellSlotsAreInDeclaredOrder) {
    // GTEST_SKIP returns from the test, so the offsets are never compared where their encoding is
    // not known.
    if (!kSlotLayoutKnown)
        GTEST_SKIP() << "slot layout is read the Itanium way of x86-64 and ARM64 only";
    expectConsecutive({
        {"clone", slotOf(&SqlCell::clone)},
        {"toString", slotOf(&SqlCell::toString)},
        {"getTextValue", slotOf(&SqlCell::getTextValue)},
        {"setTextValue", slotOf(&SqlCell::setTextValue)},
        {"getIntegerValue", slotOf(&SqlCell::getIntegerValue)},
        {"setIntegerValue", slotOf(&SqlCell::setIntegerValue)},
        {"getBooleanValue", slotOf(&SqlCell::getBooleanValue)},
        {"setBooleanValue", slotOf(&SqlCell::setBooleanValue)},
        {"getRealValue", slotOf(&SqlCell::getRealValue)},
        {"setRealValue", slotOf(&SqlCell::setRealValue)},
    });
}

// setType has two overloads in separate places, the int one in slot 7 and the SqlType one in slot
// 16. The name alone would be ambiguous, so a cast to the exact member type picks which of them is
// measured.
TEST(SqlVirtualSlots, ColumnSlotsAreInDeclaredOrder) {
    if (!kSlotLayoutKnown)
        GTEST_SKIP() << "slot layout is read the Itanium way of x86-64 and ARM64 only";
    expectConsecutive({
        {"newCellAt", slotOf(&SqlColumn::newCellAt)},
        {"newCell", slotOf(&SqlColumn::newCell)},
        {"addCell", slotOf(&SqlColumn::addCell)},
        {"addCells", slotOf(&SqlColumn::addCells)},
        {"cells", slotOf(&SqlColumn::cells)},
        {"cellAt", slotOf(&SqlColumn::cellAt)},
        {"removeCellAt", slotOf(&SqlColumn::removeCellAt)},
        {"setType(int)", slotOf(static_cast<void (SqlColumn::*)(int)>(&SqlColumn::setType))},
        {"getTypeString", slotOf(&SqlColumn::getTypeString)},
        {"numberOfCells", slotOf(&SqlColumn::numberOfCells)},
        {"clear", slotOf(&SqlColumn::clear)},
        {"clone", slotOf(&SqlColumn::clone)},
        {"toString", slotOf(&SqlColumn::toString)},
        {"getName", slotOf(&SqlColumn::getName)},
        {"setName", slotOf(&SqlColumn::setName)},
        {"getType", slotOf(&SqlColumn::getType)},
        {"setType(SqlType)",
         slotOf(static_cast<void (SqlColumn::*)(SqlType)>(&SqlColumn::setType))},
        {"getIndex", slotOf(&SqlColumn::getIndex)},
        {"setIndex", slotOf(&SqlColumn::setIndex)},
    });
}

// Both addCell and addCells are overloaded. The ellipsis is part of a function's type, so the cast
// for the variadic addCells has to spell it out; that overload sits in slot 3, right after the one
// taking a vector.
TEST(SqlVirtualSlots, RowSlotsAreInDeclaredOrder) {
    if (!kSlotLayoutKnown)
        GTEST_SKIP() << "slot layout is read the Itanium way of x86-64 and ARM64 only";
    expectConsecutive({
        {"addCell(cell)", slotOf(static_cast<void (SqlRow::*)(SqlCell*)>(&SqlRow::addCell))},
        {"addCell(cell, index)",
         slotOf(static_cast<void (SqlRow::*)(SqlCell*, int)>(&SqlRow::addCell))},
        {"addCells(vector)",
         slotOf(static_cast<void (SqlRow::*)(const std::vector<SqlCell*>&)>(&SqlRow::addCells))},
        {"addCells(...)", slotOf(static_cast<void (SqlRow::*)(SqlCell*, ...)>(&SqlRow::addCells))},
        {"cells", slotOf(&SqlRow::cells)},
        {"cellAt", slotOf(&SqlRow::cellAt)},
        {"numberOfCells", slotOf(&SqlRow::numberOfCells)},
        {"toString", slotOf(&SqlRow::toString)},
    });
}

// The id setters each exist as a variadic and a vector form lying far apart: slots 2 and 28 for
// the names, 3 and 30 for the indexes. The two aliases keep the variadic casts short. Exchanging
// the casts of one pair would make both of its entries fail.
TEST(SqlVirtualSlots, TableSlotsAreInDeclaredOrder) {
    if (!kSlotLayoutKnown)
        GTEST_SKIP() << "slot layout is read the Itanium way of x86-64 and ARM64 only";
    using NamesList = void (SqlObject::*)(const char*, ...);
    using IndexList = void (SqlObject::*)(int, ...);
    expectConsecutive({
        {"setColumnNames", slotOf(&SqlObject::setColumnNames)},
        {"setColumnTypes", slotOf(&SqlObject::setColumnTypes)},
        {"setIdFieldNames(...)", slotOf(static_cast<NamesList>(&SqlObject::setIdFieldNames))},
        {"setIdFieldIndexes(...)", slotOf(static_cast<IndexList>(&SqlObject::setIdFieldIndexes))},
        {"newColumn", slotOf(&SqlObject::newColumn)},
        {"newRow", slotOf(&SqlObject::newRow)},
        {"addColumn", slotOf(&SqlObject::addColumn)},
        {"addColumns", slotOf(&SqlObject::addColumns)},
        {"columns", slotOf(&SqlObject::columns)},
        {"columnAt", slotOf(&SqlObject::columnAt)},
        {"columnByName", slotOf(&SqlObject::columnByName)},
        {"addRow", slotOf(&SqlObject::addRow)},
        {"removeRow", slotOf(&SqlObject::removeRow)},
        {"toCreateTableQuery", slotOf(&SqlObject::toCreateTableQuery)},
        {"toSelectQuery", slotOf(&SqlObject::toSelectQuery)},
        {"toInsertQuery", slotOf(&SqlObject::toInsertQuery)},
        {"toUpdateQuery", slotOf(&SqlObject::toUpdateQuery)},
        {"toDeleteQuery", slotOf(&SqlObject::toDeleteQuery)},
        {"getCellValueStr", slotOf(&SqlObject::getCellValueStr)},
        {"numberOfColumns", slotOf(&SqlObject::numberOfColumns)},
        {"numberOfRows", slotOf(&SqlObject::numberOfRows)},
        {"rowAt", slotOf(&SqlObject::rowAt)},
        {"clone", slotOf(&SqlObject::clone)},
        {"toString", slotOf(&SqlObject::toString)},
        {"clearData", slotOf(&SqlObject::clearData)},
        {"getTableName", slotOf(&SqlObject::getTableName)},
        {"setTableName", slotOf(&SqlObject::setTableName)},
        {"getIdFieldNames", slotOf(&SqlObject::getIdFieldNames)},
        {"setIdFieldNames(vector)",
         slotOf(static_cast<void (SqlObject::*)(std::vector<std::string>)>(
             &SqlObject::setIdFieldNames))},
        {"getIdFieldIndexes", slotOf(&SqlObject::getIdFieldIndexes)},
        {"setIdFieldIndexes(vector)",
         slotOf(static_cast<void (SqlObject::*)(std::vector<int>)>(&SqlObject::setIdFieldIndexes))},
    });
}
