/*
 * Shows a long list with few cells by keeping a running sum of row lengths and binary-searching it
 * for the rows the window crosses. reloadData() rebuilds the sums, then sets the content size and
 * offset. Offset changes arrive through onContentScrolled(), whose layout pass queues cells that
 * left the window and asks the data source for missing rows. Cells move between the used list,
 * whose members sit in the container, and the free list, which the table retains. The touch
 * handlers add highlight and tap reporting to the base class's dragging, and outside hooks may
 * re-enter the table from most of these paths.
 */
#include "engine/ui/TableView.h"

#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/ui/TableViewCell.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace engine {
namespace {

// Keeps a node alive across a call into outside code, which may remove it from its parent
// (and so free it) before the call returns.
class KeepAlive {
public:
    // `object` must not be null, as it is retained at once.
    explicit KeepAlive(Ref* object) : m_object(object) { m_object->retain(); }
    ~KeepAlive() { m_object->release(); }
    // A copy would release a second time for a single retain.
    KeepAlive(const KeepAlive&) = delete;
    KeepAlive& operator=(const KeepAlive&) = delete;

private:
    Ref* m_object;
};

}  // namespace

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize,
                             Node* container) {
    auto* table = new TableView();
    if (!table->initWithViewSize(viewSize, container)) {
        delete table;
        return nullptr;
    }
    table->autorelease();
    table->setDataSource(dataSource);
    table->reloadData();
    return table;
}

// Only queued cells carry a reference of the table's own; cells in use are held by the container.
TableView::~TableView() {
    for (TableViewCell* cell : m_freeCells) {
        cell->release();
    }
}

bool TableView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!ScrollView::initWithViewSize(viewSize, container)) {
        return false;
    }
    setDirection(Direction::Vertical);
    return true;
}

// The base class keeps the same pointer for the scroll notices; this copy has the type that the
// row hooks need.
void TableView::setDelegate(TableViewDelegate* delegate) {
    m_tableDelegate = delegate;
    ScrollView::setDelegate(delegate);
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
    m_fillOrder = order;
}

// Any direction but Horizontal, so Both and None too, lays the rows out vertically.
bool TableView::isVertical() const {
    return getDirection() != Direction::Horizontal;
}

void TableView::reloadData() {
    KeepAlive keep(this);
    unhighlightTouchedCell();
    // A copy, because recycle() erases from m_usedCells during the loop.
    std::vector<TableViewCell*> inUse = m_usedCells;
    for (TableViewCell* cell : inUse) {
        recycle(cell);
    }

    ssize_t count = m_dataSource != nullptr ? m_dataSource->numberOfCellsInTableView(this) : 0;
    if (count < 0) {
        logWarning("TableView: the data source counts %zd rows; showing none", count);
        count = 0;
    }
    // One entry more than there are rows, so even an empty table has a valid back() and
    // getNumberOfCells() is the size minus one. Rows of 40, 60 and 50 give 0, 40, 100, 150.
    m_cellStarts.assign(static_cast<size_t>(count) + 1, 0.0f);
    for (ssize_t i = 0; i < count; ++i) {
        Size size = m_dataSource->tableCellSizeForIndex(this, i);
        float length = isVertical() ? size.height : size.width;
        // Negative lengths count as zero: the starts must never decrease, or the binary searches
        // over them fail.
        m_cellStarts[static_cast<size_t>(i) + 1] =
            m_cellStarts[static_cast<size_t>(i)] + (length > 0.0f ? length : 0.0f);
    }

    float total = m_cellStarts.back();
    const Size& view = getViewSize();
    m_layingOut = true;  // one layout below, once the offset is final
    setContentSize(isVertical() ? Size(view.width, total) : Size(total, view.height));
    m_layingOut = false;
    // Row 0 of a top-down table is at the container's upper end, which the smallest offset shows:
    // a view 100 high over 150 of content starts at y = -50.
    bool startAtTop = isVertical() && m_fillOrder == VerticalFillOrder::TopDown;
    setContentOffset(startAtTop ? minContainerOffset() : maxContainerOffset());
}

// Hands out the cell that has waited longest.
TableViewCell* TableView::dequeueCell() {
    if (m_freeCells.empty()) {
        return nullptr;
    }
    TableViewCell* cell = m_freeCells.front();
    m_freeCells.erase(m_freeCells.begin());
    // Our reference goes to the pool: the cell lives until the caller adds it somewhere.
    cell->autorelease();
    return cell;
}

TableViewCell* TableView::cellAtIndex(ssize_t idx) const {
    for (TableViewCell* cell : m_usedCells) {
        if (cell->getIdx() == idx) {
            return cell;
        }
    }
    return nullptr;
}

void TableView::updateCellAtIndex(ssize_t idx) {
    if (m_dataSource == nullptr || idx < 0 || idx >= getNumberOfCells()) {
        return;
    }
    // The old cell is queued before the data source is asked, so it can be reused for this very
    // row.
    if (TableViewCell* old = cellAtIndex(idx)) {
        recycle(old);
    }
    TableViewCell* cell = m_dataSource->tableCellAtIndex(this, idx);
    // The row stays out of m_usedIndices, so the next layout pass that has it in view asks for it
    // again.
    if (cell == nullptr) {
        return;
    }
    auto used = std::find(m_usedCells.begin(), m_usedCells.end(), cell);
    if (used != m_usedCells.end()) {
        // The data source handed out a cell that shows another row: it moves here.
        m_usedIndices.erase(cell->getIdx());
        m_usedCells.erase(used);
    }
    // Must follow the erase above, which needs the cell's previous index; placeCell() overwrites
    // it.
    placeCell(cell, idx);
    if (cell->getParent() != getContainer()) {
        getContainer()->addChild(cell);
    }
    m_usedCells.push_back(cell);
    m_usedIndices.insert(idx);
}

void TableView::placeCell(TableViewCell* cell, ssize_t idx) {
    cell->setAnchorPoint(Vec2::ZERO);
    Vec2 position = offsetFromIndex(idx);
    cell->setPosition(position.x, position.y);
    cell->setIdx(idx);
}

void TableView::recycle(TableViewCell* cell) {
    if (cell == m_touchedCell) {
        unhighlightTouchedCell();
    }
    if (m_tableDelegate != nullptr) {
        m_tableDelegate->tableCellWillRecycle(this, cell);
    }
    // Searched only after the hook, which may have changed m_usedCells and so invalidated an
    // earlier iterator.
    auto used = std::find(m_usedCells.begin(), m_usedCells.end(), cell);
    if (used == m_usedCells.end()) {
        return;  // the delegate already recycled it (a reload from inside the hook)
    }
    m_usedCells.erase(used);
    // The index must be erased before reset() forgets it, and the retain must come before
    // removeChild(), which may drop the last other reference.
    m_usedIndices.erase(cell->getIdx());
    cell->retain();
    m_freeCells.push_back(cell);
    cell->reset();
    if (cell->getParent() == getContainer()) {
        getContainer()->removeChild(cell, true);
    }
}

// An index out of range is clamped to the nearest row. With starts 0, 40, 100, 150, row 0 sits at
// y = 150 - 40 = 110 top-down and at y = 0 bottom-up.
Vec2 TableView::offsetFromIndex(ssize_t idx) const {
    ssize_t count = getNumberOfCells();
    if (count <= 0) {
        return Vec2::ZERO;
    }
    auto i = static_cast<size_t>(std::clamp<ssize_t>(idx, 0, count - 1));
    if (!isVertical()) {
        return {m_cellStarts[i], 0.0f};
    }
    if (m_fillOrder == VerticalFillOrder::TopDown) {
        return {0.0f, m_cellStarts.back() - m_cellStarts[i + 1]};
    }
    return {0.0f, m_cellStarts[i]};
}

float TableView::distanceAlongRows(const Vec2& point) const {
    if (!isVertical()) {
        return point.x;
    }
    return m_fillOrder == VerticalFillOrder::TopDown ? m_cellStarts.back() - point.y : point.y;
}

// The search leaves out the final entry, which is an end and not a start. A negative distance, as
// when the content is pulled past its start, gives row 0. With starts 0, 40, 40 and end 90,
// distance 40 gives row 2, passing over the empty row 1.
ssize_t TableView::rowAtDistance(float distance) const {
    // The last row that starts at or before `distance`.
    auto after = std::upper_bound(m_cellStarts.begin(), m_cellStarts.end() - 1, distance);
    return std::max<ssize_t>(static_cast<ssize_t>(after - m_cellStarts.begin()) - 1, 0);
}

ssize_t TableView::indexFromOffset(const Vec2& point) const {
    float distance = distanceAlongRows(point);
    // The rows cover a half-open range: a point exactly at the total length is on no row.
    if (getNumberOfCells() <= 0 || distance < 0.0f || distance >= m_cellStarts.back()) {
        return TableViewCell::INVALID_INDEX;
    }
    return rowAtDistance(distance);
}

void TableView::onContentScrolled() {
    layOutVisibleRows();
}

void TableView::layOutVisibleRows() {
    if (m_layingOut) {
        return;
    }
    // Outside calls made during the pass may move the content; the flag turns a nested layout away
    // while these loops run.
    m_layingOut = true;
    KeepAlive keep(this);
    ssize_t count = getNumberOfCells();
    Vec2 offset = getContentOffset();
    const Size& view = getViewSize();
    // The window onto the container, as distances along the rows.
    float windowStart = isVertical() ? -offset.y : -offset.x;
    float windowEnd = windowStart + (isVertical() ? view.height : view.width);
    if (isVertical() && m_fillOrder == VerticalFillOrder::TopDown) {
        float total = m_cellStarts.back();
        // The pair holds both new values before either variable is assigned. With total 150, a
        // window of 50 to 150 measured from the bottom becomes 0 to 100 from the top.
        std::tie(windowStart, windowEnd) = std::make_pair(total - windowEnd, total - windowStart);
    }
    // This empty range stands when nothing is in view: every cell then falls outside it and is
    // recycled, and no row is requested.
    ssize_t first = 0;
    ssize_t last = -1;
    if (count > 0 && windowEnd > 0.0f && windowStart < m_cellStarts.back()) {
        first = rowAtDistance(windowStart);
        // A row that only touches the window's far edge is not in view.
        auto before = std::lower_bound(m_cellStarts.begin(), m_cellStarts.end() - 1, windowEnd);
        last =
            std::min<ssize_t>(static_cast<ssize_t>(before - m_cellStarts.begin()) - 1, count - 1);
    }

    std::vector<TableViewCell*> inUse = m_usedCells;
    // Recycling comes first so that rows entering the window can take the cells that just left it.
    for (TableViewCell* cell : inUse) {
        if (cell->getIdx() < first || cell->getIdx() > last) {
            recycle(cell);
        }
    }
    for (ssize_t idx = first; idx <= last; ++idx) {
        if (m_usedIndices.count(idx) == 0) {
            updateCellAtIndex(idx);
        }
    }
    m_layingOut = false;
}

void TableView::unhighlightTouchedCell() {
    TableViewCell* cell = m_touchedCell;
    // Cleared before the hook runs, so a nested call finds null and the delegate hears of it once.
    m_touchedCell = nullptr;
    if (cell != nullptr && m_tableDelegate != nullptr) {
        m_tableDelegate->tableCellUnhighlight(this, cell);
    }
}

bool TableView::onTouchBegan(Touch* touch, Event* event) {
    if (!ScrollView::onTouchBegan(touch, event)) {
        return false;
    }
    KeepAlive keep(this);
    // Converting into the container's space already accounts for the scroll offset.
    ssize_t idx = indexFromOffset(getContainer()->convertTouchToNodeSpace(touch));
    TableViewCell* cell = idx != TableViewCell::INVALID_INDEX ? cellAtIndex(idx) : nullptr;
    if (cell != nullptr) {
        m_touchedCell = cell;
        if (m_tableDelegate != nullptr) {
            m_tableDelegate->tableCellHighlight(this, cell);
        }
    }
    return true;
}

void TableView::onTouchMoved(Touch* touch, Event* event) {
    KeepAlive keep(this);
    ScrollView::onTouchMoved(touch, event);
    // Once a drag begins the touched cell is forgotten, so lifting the finger can no longer count
    // as a tap.
    if (m_touchedCell != nullptr && isTouchMoved()) {
        unhighlightTouchedCell();
    }
}

void TableView::onTouchEnded(Touch* touch, Event* event) {
    KeepAlive keep(this);
    if (m_touchedCell != nullptr) {
        TableViewCell* cell = m_touchedCell;
        KeepAlive keepCell(cell);
        // A tap counts only if the finger comes up on the row it went down on.
        bool onSameRow =
            isTouchInside(touch) &&
            indexFromOffset(getContainer()->convertTouchToNodeSpace(touch)) == cell->getIdx();
        unhighlightTouchedCell();
        if (onSameRow && m_tableDelegate != nullptr) {
            m_tableDelegate->tableCellTouched(this, cell);
        }
    }
    ScrollView::onTouchEnded(touch, event);
}

void TableView::onTouchCancelled(Touch* touch, Event* event) {
    KeepAlive keep(this);
    unhighlightTouchedCell();
    ScrollView::onTouchCancelled(touch, event);
}

}  // namespace engine
