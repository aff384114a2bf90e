/*
 * Keeps an ordered list of cell pointers together with a name, a type and a position. The list
 * index is the row number: SqlObject adds and removes entries in step with its rows, so entry i is
 * the cell that row i holds for this column. The type decides which slot of a cell toString prints
 * and which SQL type name the column reports. No method here deletes a cell.
 */
#include "sql/SqlColumn.h"

#include "engine/base/Assert.h"
#include "engine/base/Format.h"
#include "sql/SqlCell.h"

#include <utility>

SqlColumn::SqlColumn() = default;

SqlColumn::~SqlColumn() = default;  // the rows own the cells

SqlCell* SqlColumn::newCellAt(int position) {
    // The end position is allowed: with three cells, 3 appends, while -1 and 4 are out of range.
    const bool inRange = position >= 0 && position <= numberOfCells();
    ENGINE_ASSERT(inRange, "SqlColumn::newCellAt: pass a position from 0 to numberOfCells()");
    SqlCell* cell = new SqlCell();
    // A position out of range would write outside the list; appending keeps the cell
    // reachable instead.
    m_cells.insert(inRange ? m_cells.begin() + position : m_cells.end(), cell);
    return cell;
}

SqlCell* SqlColumn::newCell() {
    SqlCell* cell = new SqlCell();
    m_cells.push_back(cell);
    return cell;
}

void SqlColumn::addCell(SqlCell* cell) {
    m_cells.push_back(cell);
}

void SqlColumn::addCells(const std::vector<SqlCell*>& cells) {
    m_cells.insert(m_cells.end(), cells.begin(), cells.end());
}

std::vector<SqlCell*>& SqlColumn::cells() {
    return m_cells;
}

SqlCell* SqlColumn::cellAt(int index) {
    // A negative index turns into a huge unsigned one, which at() rejects as well.
    return m_cells.at(static_cast<size_t>(index));
}

void SqlColumn::removeCellAt(int index) {
    const bool inRange = index >= 0 && index < numberOfCells();
    ENGINE_ASSERT(inRange,
                  "SqlColumn::removeCellAt: pass an index from 0 to below numberOfCells()");
    if (!inRange) {
        return;
    }
    // Later entries move down by one, so a table has to erase the same index from each of its
    // columns to keep the rows aligned.
    m_cells.erase(m_cells.begin() + index);
}

void SqlColumn::setType(int kind) {
    switch (kind) {
    case SqlTypeText:
    case SqlTypeInteger:
    case SqlTypeReal:
    case SqlTypeBoolean:
        // The cast selects the SqlType overload; passing the int on would call this method again
        // without end.
        setType(static_cast<SqlType>(kind));
        break;
    default:
        break;
    }
}

std::string SqlColumn::getTypeString() {
    switch (getType()) {
    case SqlTypeText:
        return "TEXT";
    case SqlTypeInteger:
    case SqlTypeBoolean:
        return "INT";
    case SqlTypeReal:
        return "REAL";
    }
    // Reached when setType(SqlType) stored a value that is none of the four kinds.
    return "NULL";
}

int SqlColumn::numberOfCells() {
    return static_cast<int>(m_cells.size());
}

void SqlColumn::clear() {
    m_cells.clear();
}

SqlColumn* SqlColumn::clone() {
    SqlColumn* copy = new SqlColumn();
    copy->setName(getName());
    copy->setType(getType());
    for (SqlCell* cell : cells()) {
        // Null entries are copied as null so that later cells keep their row numbers. The cloned
        // cells have no owner until the copy is added to a table, whose rows take them over.
        copy->addCell(cell ? cell->clone() : nullptr);
    }
    return copy;
}

std::string SqlColumn::toString() {
    std::string text = "column: " + getName() +
                       engine::format("; data type = %d; data size =%d\ndata: \n",
                                      static_cast<int>(getType()), numberOfCells());
    const SqlType type = getType();
    for (SqlCell* cell : cells()) {
        if (cell) {
            switch (type) {
            case SqlTypeText:
                text += cell->getTextValue();
                break;
            case SqlTypeInteger:
                text += engine::format("%d", cell->getIntegerValue());
                break;
            case SqlTypeReal:
                text += engine::format("%f", static_cast<double>(cell->getRealValue()));
                break;
            case SqlTypeBoolean:
                text += cell->getBooleanValue() ? "1" : "0";
                break;
            }
        } else {
            // Null entries may be stored; the text shows them rather than reading through them.
            text += "null";
        }
        // The separator also follows the last value: integer cells 4 and null give "4, null, ".
        text += ", ";
    }
    return text;
}

std::string SqlColumn::getName() {
    return m_name;
}

void SqlColumn::setName(std::string name) {
    m_name = std::move(name);
}

SqlType SqlColumn::getType() {
    return m_type;
}

void SqlColumn::setType(SqlType type) {
    m_type = type;
}

int SqlColumn::getIndex() {
    return m_index;
}

void SqlColumn::setIndex(int index) {
    m_index = index;
}
