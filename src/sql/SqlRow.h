#pragma once

#include "sql/BlockPool.h"

#include <cstdarg>
#include <cstddef>
#include <string>
#include <vector>

class SqlCell;

/// One record of a table: its cells from the first column to the last. The row owns its
/// cells and deletes every non-null one when it is destroyed; a cell replaced through
/// addCell(cell, index) is not deleted and goes back to whoever holds it.
/// Element access by index throws std::out_of_range.
class SqlRow {
public:
    /// A row without cells.
    SqlRow();
    /// A row of `first` and every further SqlCell* argument up to a closing null pointer,
    /// which is not stored: SqlRow(a, b, nullptr). `first` is always stored.
    SqlRow(SqlCell* first, ...);

    /// Appends `cell`; the row now owns it.
    virtual void addCell(SqlCell* cell);
    /// Replaces the entry at `index` when it is below the number of cells (the old cell is
    /// not deleted); otherwise appends, and `index` must then equal the number of cells.
    virtual void addCell(SqlCell* cell, int index);
    /// Calls addCell(cell) for each element in order.
    virtual void addCells(const std::vector<SqlCell*>& cells);
    /// Appends `first` and every further argument up to a closing null pointer.
    virtual void addCells(SqlCell* first, ...);
    /// The list of cells itself, not a copy.
    virtual std::vector<SqlCell*>& cells();
    /// The cell at `index`; throws std::out_of_range outside 0 to number of cells - 1.
    virtual SqlCell* cellAt(int index);
    /// The number of entries.
    virtual int numberOfCells();
    /// Debugging text: a header line, "data: ", then each cell's text followed by ", ".
    virtual std::string toString();

    virtual ~SqlRow();

    /// Rows are made and freed by the hundred thousand when a table is read: they come
    /// from a block pool rather than from the heap (objects of a subclass of another size do not).
    static void* operator new(std::size_t size);
    static void operator delete(void* memory, std::size_t size) noexcept;

    // A copy would delete the same cells twice.
    SqlRow(const SqlRow&) = delete;
    SqlRow& operator=(const SqlRow&) = delete;

private:
    void appendUntilNull(SqlCell* first, va_list rest);

    std::vector<SqlCell*> m_cells;
};

// Inline, so that making a row in a loop takes a block from the thread's runs in place.
inline void* SqlRow::operator new(std::size_t size) {
    return sql::allocatePooled<SqlRow>(size);
}

inline void SqlRow::operator delete(void* memory, std::size_t size) noexcept {
    sql::deallocatePooled<SqlRow>(memory, size);
}
