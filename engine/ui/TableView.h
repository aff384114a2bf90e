#pragma once

#include "engine/ui/ScrollView.h"

#include <sys/types.h>

#include <set>
#include <vector>

namespace engine {

class TableViewCell;
class TableViewDataSource;
class TableViewDelegate;

/// A ScrollView of rows supplied by a TableViewDataSource, built only while they are in
/// view. A row that scrolls out goes to a reuse queue, and the data source takes it back
/// with dequeueCell() instead of building a new one.
///
/// The content size is the sum of the rows' sizes along the scrolling direction (rows ×
/// cell height for equal rows). Vertically, row 0 is at the top (TopDown, the default) or
/// at the bottom (BottomUp); after reloadData() the view shows the first rows.
/// The delegate hears of taps, highlights and recycling. Main thread only.
class TableView : public ScrollView {
public:
    enum class VerticalFillOrder { TopDown, BottomUp };

    /// A table of `viewSize` points asking `dataSource` (not owned) for its rows, vertical,
    /// with its data loaded.
    static TableView* create(TableViewDataSource* dataSource, const Size& viewSize,
                             Node* container = nullptr);

    ~TableView() override;

    bool initWithViewSize(const Size& viewSize, Node* container = nullptr) override;

    void setDataSource(TableViewDataSource* dataSource) { m_dataSource = dataSource; }
    TableViewDataSource* getDataSource() const { return m_dataSource; }
    /// The delegate (not owned); it also hears the scroll notifications.
    void setDelegate(TableViewDelegate* delegate);
    TableViewDelegate* getDelegate() const { return m_tableDelegate; }

    /// Where row 0 goes; takes effect at the next reloadData().
    void setVerticalFillOrder(VerticalFillOrder order);
    VerticalFillOrder getVerticalFillOrder() const { return m_fillOrder; }

    /// Asks the data source again for the number and sizes of rows and for every row in
    /// view; the cells in use go to the reuse queue first.
    void reloadData();
    /// A cell from the reuse queue (autoreleased, index reset), or null when it is empty.
    TableViewCell* dequeueCell();
    /// The cell showing row `idx`, or null when that row is not in view.
    TableViewCell* cellAtIndex(ssize_t idx) const;
    /// Asks the data source for row `idx` again (when it is in view).
    void updateCellAtIndex(ssize_t idx);

    /// Rows the table knows of (the data source's count at the last reload).
    ssize_t getNumberOfCells() const { return static_cast<ssize_t>(m_cellStarts.size()) - 1; }
    /// Cells waiting in the reuse queue.
    size_t getReusableCellCount() const { return m_freeCells.size(); }
    /// Cells showing rows now.
    const std::vector<TableViewCell*>& getCellsInUse() const { return m_usedCells; }

    /// Position of row `idx`'s lower-left corner in the container.
    Vec2 offsetFromIndex(ssize_t idx) const;
    /// The row at `point` (container coordinates), or TableViewCell::INVALID_INDEX.
    ssize_t indexFromOffset(const Vec2& point) const;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

protected:
    TableView() = default;

    void onContentScrolled() override;

private:
    bool isVertical() const;
    /// Distance of `point` from the start of the rows along the scrolling direction.
    float distanceAlongRows(const Vec2& point) const;
    ssize_t rowAtDistance(float distance) const;
    void recycle(TableViewCell* cell);
    void placeCell(TableViewCell* cell, ssize_t idx);
    void layOutVisibleRows();
    void unhighlightTouchedCell();

    TableViewDataSource* m_dataSource = nullptr;
    TableViewDelegate* m_tableDelegate = nullptr;
    VerticalFillOrder m_fillOrder = VerticalFillOrder::TopDown;
    // Start of every row along the scrolling direction, plus the end of the last one.
    std::vector<float> m_cellStarts{0.0f};
    std::vector<TableViewCell*> m_usedCells;  // children of the container
    std::vector<TableViewCell*> m_freeCells;  // retained by the table
    std::set<ssize_t> m_usedIndices;
    TableViewCell* m_touchedCell = nullptr;
    bool m_layingOut = false;
};

}  // namespace engine
