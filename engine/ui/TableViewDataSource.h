#pragma once

#include "engine/base/Size.h"

#include <sys/types.h>

namespace engine {

class TableView;
class TableViewCell;

/// What a TableView asks of whoever supplies its rows. Called on the main thread while the
/// table lays out (reloadData, scrolling); the answers must not change between two reloads.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;

    /// Size of row `idx` in points; by default every row is cellSizeForTable().
    virtual Size tableCellSizeForIndex(TableView* table, ssize_t idx) {
        (void)idx;
        return cellSizeForTable(table);
    }
    /// Size of every row, when they are all alike.
    virtual Size cellSizeForTable(TableView* table) {
        (void)table;
        return Size::ZERO;
    }
    /// The cell to show row `idx`: one from table->dequeueCell() when there is one, or a new
    /// one. Returning null leaves the row empty.
    virtual TableViewCell* tableCellAtIndex(TableView* table, ssize_t idx) = 0;
    /// How many rows there are (0 or more).
    virtual ssize_t numberOfCellsInTableView(TableView* table) = 0;
};

}  // namespace engine
