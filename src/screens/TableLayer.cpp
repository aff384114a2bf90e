#include "screens/TableLayer.h"

#include "engine/base/Log.h"
#include "screens/TableRowCell.h"

namespace {

// Every cell of a gameview::ext::TableView comes from a builder and is a row cell; a foreign
// cell (a table with another data source) is only logged.
TableRowCell* rowCell(engine::TableViewCell* cell) {
    return dynamic_cast<TableRowCell*>(cell);
}

}  // namespace

void TableLayer::scrollViewDidScroll(engine::ScrollView* /*view*/) {}

void TableLayer::scrollViewDidZoom(engine::ScrollView* /*view*/) {}

void TableLayer::tableCellHighlight(engine::TableView* /*table*/, engine::TableViewCell* cell) {
    engine::log("cell highlight at index: %zi", cell->getIdx());
    if (TableRowCell* row = rowCell(cell)) {
        row->onCellHighlight();
    }
}

void TableLayer::tableCellUnhighlight(engine::TableView* /*table*/, engine::TableViewCell* cell) {
    engine::log("cell unhighlight at index: %zi", cell->getIdx());
    if (TableRowCell* row = rowCell(cell)) {
        row->onCellUnhighlight();
    }
}

void TableLayer::tableCellTouched(engine::TableView* /*table*/, engine::TableViewCell* cell) {
    engine::log("cell touched at index: %zi", cell->getIdx());
    if (TableRowCell* row = rowCell(cell)) {
        row->onCellTouched();
    }
}

void TableLayer::tableCellWillRecycle(engine::TableView* /*table*/, engine::TableViewCell* cell) {
    engine::log("cell will recycle at index: %zi", cell->getIdx());
    if (TableRowCell* row = rowCell(cell)) {
        row->onCellWillRecycle();
    }
}
