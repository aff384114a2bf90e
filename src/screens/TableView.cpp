#include "screens/TableView.h"

#include "engine/base/Log.h"
#include "screens/ITableViewBuilder.h"
#include "screens/TableRowCell.h"

#include <algorithm>

namespace gameview::ext {

TableView* TableView::create(const engine::Size& viewSize, int numberOfRows,
                             const engine::Vec2& cellPosition, const engine::Size& cellSize,
                             ITableViewBuilder* builder, engine::Node* container) {
    auto* table = new TableView();
    table->autorelease();
    table->initWithRows(viewSize, numberOfRows, cellPosition, cellSize, builder, container);
    return table;
}

bool TableView::initWithRows(const engine::Size& viewSize, int numberOfRows,
                             const engine::Vec2& cellPosition, const engine::Size& cellSize,
                             ITableViewBuilder* builder, engine::Node* container) {
    // The fields come first because the content size below is computed from them: 10 rows of
    // height 80 give 800, and a count of -3 gives 0.
    m_builder = builder;
    m_numberOfRows = numberOfRows;
    m_cellPosition = cellPosition;
    m_cellSize = cellSize;
    initData();

    engine::TableView::initWithViewSize(viewSize, container);
    setDataSource(this);
    setDirection(Direction::Vertical);
    setVerticalFillOrder(VerticalFillOrder::TopDown);
    setAnchorPoint(engine::Vec2::ZERO);
    // The rows' extent is known before any cell exists; the cells come with the first load.
    setContentSize(engine::Size(
        viewSize.width, m_cellSize.height * static_cast<float>(numberOfCellsInTableView(this))));
    return true;
}

engine::Size TableView::tableCellSizeForIndex(engine::TableView* /*table*/, ssize_t /*idx*/) {
    return m_cellSize;
}

engine::TableViewCell* TableView::tableCellAtIndex(engine::TableView* /*table*/, ssize_t idx) {
    int row = static_cast<int>(idx);
    // A queued cell from another data source (one swapped in earlier) is not ours to update.
    auto* cell = dynamic_cast<TableRowCell*>(dequeueCell());
    if (cell == nullptr) {
        if (m_builder == nullptr) {
            engine::logWarning("TableView::no builder for row %d; the row stays empty", row);
            return nullptr;
        }
        cell = m_builder->createTableCell(row);
        if (cell == nullptr) {
            engine::logWarning(
                "TableView::the builder made no cell for row %d; the row stays empty", row);
            return nullptr;
        }
        cell->setPosition(m_cellPosition);
        cell->setContentSize(m_cellSize);
    }
    cell->updateCell(row);
    return cell;
}

ssize_t TableView::numberOfCellsInTableView(engine::TableView* /*table*/) {
    // A negative count from a caller's arithmetic means no rows, not a huge table.
    return std::max(0, m_numberOfRows);
}

int TableView::getNumberOfRows() const {
    return m_numberOfRows;
}

void TableView::setNumberOfRows(int numberOfRows) {
    // Stored as given, so getNumberOfRows() can return a negative value that the data source
    // reports as 0.
    m_numberOfRows = numberOfRows;
}

ITableViewBuilder* TableView::getTableViewBuilder() const {
    return m_builder;
}

void TableView::setTableViewBuilder(ITableViewBuilder* builder) {
    // Cells already queued from the former builder are still reused; the new one is asked only
    // when the queue yields no row cell.
    m_builder = builder;
}

void TableView::addToParent(engine::Node* parent, const engine::Vec2& position) {
    setPosition(position);
    parent->addChild(this);
    reloadData();
}

void TableView::initData() {}

}  // namespace gameview::ext
