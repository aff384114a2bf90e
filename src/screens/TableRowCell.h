#pragma once

#include "engine/ui/TableViewCell.h"

/// A row of a gameview::ext::TableView. The table and TableLayer call these hooks on the
/// main thread; a row decides its own look. Only updateCell() must be written; the others
/// do nothing unless overridden.
class TableRowCell : public engine::TableViewCell {
public:
    /// Shows row `index`; runs each time the table hands the cell out, new or reused.
    virtual void updateCell(int& index) = 0;
    /// The row was tapped.
    virtual void onCellTouched() {}
    /// A finger went down on the row.
    virtual void onCellHighlight() {}
    /// The finger left the row, lifted or started to scroll.
    virtual void onCellUnhighlight() {}
    /// The row scrolled out; the cell goes to the table's reuse queue.
    virtual void onCellWillRecycle() {}

protected:
    TableRowCell() = default;
};
