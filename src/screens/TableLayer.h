#pragma once

#include "engine/ui/TableViewDelegate.h"
#include "screens/ITableViewBuilder.h"
#include "shell/CommonLayer.h"

/// The base of a screen with a table: a CommonLayer that builds the rows of its
/// gameview::ext::TableView and hears the table's touches, logging each one and passing it
/// on to the touched TableRowCell. A concrete screen supplies createTableCell(), makes its
/// table in addTables() with itself as builder, and sets itself as the table's delegate.
/// Main thread only.
class TableLayer : public CommonLayer, public ITableViewBuilder, public engine::TableViewDelegate {
public:
    /// Does nothing.
    void scrollViewDidScroll(engine::ScrollView* view) override;
    /// Does nothing.
    void scrollViewDidZoom(engine::ScrollView* view) override;
    /// Logs "cell highlight at index: N" and calls the cell's onCellHighlight().
    void tableCellHighlight(engine::TableView* table, engine::TableViewCell* cell) override;
    /// Logs "cell unhighlight at index: N" and calls the cell's onCellUnhighlight().
    void tableCellUnhighlight(engine::TableView* table, engine::TableViewCell* cell) override;
    /// Logs "cell touched at index: N" and calls the cell's onCellTouched().
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
    /// Logs "cell will recycle at index: N" and calls the cell's onCellWillRecycle().
    void tableCellWillRecycle(engine::TableView* table, engine::TableViewCell* cell) override;

    TableRowCell* createTableCell(int& index) override = 0;

protected:
    TableLayer() = default;
};
