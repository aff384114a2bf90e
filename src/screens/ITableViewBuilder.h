#pragma once

class TableRowCell;

/// Builds the rows of a gameview::ext::TableView: asked only for a cell the table cannot
/// take from its reuse queue. The builder must outlive the table.
class ITableViewBuilder {
public:
    /// A new autoreleased cell for row `index` (the table then calls its updateCell).
    virtual TableRowCell* createTableCell(int& index) = 0;
};
