#pragma once

#include "engine/ui/ScrollViewDelegate.h"

namespace engine {

class TableView;
class TableViewCell;

/// Told about touches on a TableView's rows and about rows leaving the screen. Every hook
/// runs on the main thread and is given the table and the cell; it may change the cell's
/// look but must not destroy the table.
class TableViewDelegate : public ScrollViewDelegate {
public:
    /// A tap on the row: the finger went down and came up on it without scrolling.
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) {
        (void)table;
        (void)cell;
    }
    /// A finger went down on the row.
    virtual void tableCellHighlight(TableView* table, TableViewCell* cell) {
        (void)table;
        (void)cell;
    }
    /// The finger left the row: it lifted, was cancelled or started to scroll.
    virtual void tableCellUnhighlight(TableView* table, TableViewCell* cell) {
        (void)table;
        (void)cell;
    }
    /// The row is about to go back to the reuse queue (it scrolled out, or the table reloads);
    /// the cell still has its index.
    virtual void tableCellWillRecycle(TableView* table, TableViewCell* cell) {
        (void)table;
        (void)cell;
    }
};

}  // namespace engine
