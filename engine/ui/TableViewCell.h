#pragma once

#include "engine/scene/Node.h"

#include <sys/types.h>

namespace engine {

/// One row of a TableView. The table sets its index when it hands the cell out and
/// resets it when the cell goes back to the reuse queue. Subclass it for real rows.
class TableViewCell : public Node {
public:
    /// Index of a cell that shows no row.
    static constexpr ssize_t INVALID_INDEX = -1;

    /// A new, empty, autoreleased cell.
    static TableViewCell* create();

    /// The row this cell shows, or INVALID_INDEX while it waits in the reuse queue.
    ssize_t getIdx() const { return m_idx; }
    void setIdx(ssize_t idx) { m_idx = idx; }
    /// Forgets the row (the table calls it when it queues the cell for reuse).
    virtual void reset() { m_idx = INVALID_INDEX; }

protected:
    TableViewCell() = default;

private:
    ssize_t m_idx = INVALID_INDEX;
};

}  // namespace engine
