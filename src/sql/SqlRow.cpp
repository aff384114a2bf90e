#include "sql/SqlRow.h"

#include "engine/base/Assert.h"
#include "engine/base/Format.h"
#include "sql/SqlCell.h"

#include <cstdarg>

SqlRow::SqlRow() = default;

SqlRow::SqlRow(SqlCell* first, ...) {
    va_list rest;
    va_start(rest, first);
    appendUntilNull(first, rest);
    va_end(rest);
}

void SqlRow::appendUntilNull(SqlCell* first, va_list rest) {
    // The first argument is stored even when null; only the ones after it can end the list.
    m_cells.push_back(first);
    while (SqlCell* cell = va_arg(rest, SqlCell*)) {
        m_cells.push_back(cell);
    }
}

SqlRow::~SqlRow() {
    for (SqlCell*& cell : m_cells) {
        delete cell;
        cell = nullptr;
    }
}

void SqlRow::addCell(SqlCell* cell) {
    m_cells.push_back(cell);
}

void SqlRow::addCell(SqlCell* cell, int index) {
    if (static_cast<size_t>(index) < m_cells.size()) {
        m_cells[static_cast<size_t>(index)] = cell;
        return;
    }
    ENGINE_ASSERT(static_cast<size_t>(index) == m_cells.size(),
                  "SqlRow::addCell: pass an index from 0 to numberOfCells()");
    // Past the end there is no place to insert at; appending keeps the cell owned.
    m_cells.push_back(cell);
}

void SqlRow::addCells(const std::vector<SqlCell*>& cells) {
    for (SqlCell* cell : cells) {
        addCell(cell);
    }
}

void SqlRow::addCells(SqlCell* first, ...) {
    va_list rest;
    va_start(rest, first);
    appendUntilNull(first, rest);
    va_end(rest);
}

std::vector<SqlCell*>& SqlRow::cells() {
    return m_cells;
}

SqlCell* SqlRow::cellAt(int index) {
    return m_cells.at(static_cast<size_t>(index));
}

int SqlRow::numberOfCells() {
    return static_cast<int>(m_cells.size());
}

std::string SqlRow::toString() {
    std::string text = engine::format("row; data size =%d\ndata: \n", numberOfCells());
    for (SqlCell* cell : cells()) {
        // Null entries may be stored; the text shows them rather than reading through them.
        text += cell ? cell->toString() : "null";
        text += ", ";
    }
    return text;
}
