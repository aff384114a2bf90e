#pragma once

#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewDataSource.h"

#include <sys/types.h>

class ITableViewBuilder;

namespace gameview::ext {

/// A vertical table of equal rows that is its own data source: it asks its builder for a
/// new cell only when its reuse queue is empty, gives every new cell the same position and
/// size, and calls each cell's updateCell() whenever it hands it out. Row 0 is at the top.
/// Main thread only.
class TableView : public engine::TableView, public engine::TableViewDataSource {
public:
    /// A new autoreleased table of `viewSize` points with `numberOfRows` rows of `cellSize`
    /// built by `builder` (not owned); every new cell is placed at `cellPosition`. Its
    /// content size is already computed; addToParent() loads the rows.
    static TableView* create(const engine::Size& viewSize, int numberOfRows,
                             const engine::Vec2& cellPosition, const engine::Size& cellSize,
                             ITableViewBuilder* builder, engine::Node* container = nullptr);

    /// Stores the rows, the cell geometry and the builder and makes the vertical,
    /// top-down view of its own data. Returns true.
    virtual bool initWithRows(const engine::Size& viewSize, int numberOfRows,
                              const engine::Vec2& cellPosition, const engine::Size& cellSize,
                              ITableViewBuilder* builder, engine::Node* container);

    /// The cell size, for every row.
    engine::Size tableCellSizeForIndex(engine::TableView* table, ssize_t idx) override;
    /// A reused cell, or a new one from the builder, updated for row `idx`.
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, ssize_t idx) override;
    /// The number of rows.
    ssize_t numberOfCellsInTableView(engine::TableView* table) override;

    virtual int getNumberOfRows() const;
    /// Takes effect at the next reloadData().
    virtual void setNumberOfRows(int numberOfRows);
    virtual ITableViewBuilder* getTableViewBuilder() const;
    virtual void setTableViewBuilder(ITableViewBuilder* builder);

    /// Places the table at `position`, adds it to `parent` and loads its rows.
    void addToParent(engine::Node* parent, const engine::Vec2& position);
    /// Runs before the view is made. Empty here.
    void initData();

protected:
    TableView() = default;

private:
    int m_numberOfRows = 0;
    ITableViewBuilder* m_builder = nullptr;
    engine::Vec2 m_cellPosition;
    engine::Size m_cellSize;
};

}  // namespace gameview::ext
