/*
 * Holds a table as a grid reachable two ways, by column and by row, and writes the SQL statements
 * for it. Both lists point at the same cells: entry i of a column is the cell that row i holds at
 * that column's index, so code that adds or removes on one side must do the same on the other. The
 * table deletes its columns and rows, and the rows own the cells. Statements are built from column
 * names, from cell values rendered by getCellValueStr, and from the id field indexes, which pick
 * the columns that identify a row.
 */
#include "sql/SqlObject.h"

#include "engine/base/Assert.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "sql/SqlCell.h"
#include "sql/SqlColumn.h"
#include "sql/SqlRow.h"

#include <algorithm>
#include <cstdarg>
#include <stdexcept>
#include <utility>

SqlObject::SqlObject() = default;

SqlObject::SqlObject(const std::string& tableName) : m_tableName(tableName) {}

// Columns only refer to cells and do not touch them when destroyed, so the cells can go
// afterwards, with their rows.
SqlObject::~SqlObject() {
    for (SqlColumn* column : m_columns) {
        delete column;
    }
    for (SqlRow* row : m_rows) {
        delete row;
    }
}

// The list must end with a null pointer, as that is the only thing that stops the loop. Names are
// given by position: in a table of two columns, three names rename columns 0 and 1 and create
// column 2.
void SqlObject::setColumnNames(const char* first, ...) {
    ENGINE_ASSERT(first, "SqlObject::setColumnNames: the first argument must be a name, not null");
    if (!first) {
        return;
    }
    va_list args;
    va_start(args, first);
    int position = 0;
    for (const char* name = first; name; name = va_arg(args, const char*), ++position) {
        SqlColumn* column = columnAt(position);
        if (!column) {
            column = newColumn();
        }
        column->setName(name);
    }
    va_end(args);
}

// The list must end with -1. A number that is no known kind still uses up its position, and
// creates the column if it is absent, but leaves that column's type unchanged.
void SqlObject::setColumnTypes(int first, ...) {
    va_list args;
    va_start(args, first);
    int position = 0;
    for (int kind = first; kind != -1; kind = va_arg(args, int), ++position) {
        SqlColumn* column = columnAt(position);
        if (!column) {
            column = newColumn();
        }
        column->setType(kind);
    }
    va_end(args);
}

void SqlObject::setIdFieldNames(const char* first, ...) {
    va_list args;
    va_start(args, first);
    for (const char* name = first; name; name = va_arg(args, const char*)) {
        // Adds to the names already stored, whereas the overload taking a vector replaces them.
        m_idFieldNames.emplace_back(name);
    }
    va_end(args);
}

void SqlObject::setIdFieldIndexes(int first, ...) {
    va_list args;
    va_start(args, first);
    // Here too -1 ends the list, and the indexes are added to those already stored.
    for (int index = first; index != -1; index = va_arg(args, int)) {
        m_idFieldIndexes.push_back(index);
    }
    va_end(args);
}

SqlColumn* SqlObject::newColumn() {
    SqlColumn* column = new SqlColumn();
    addColumn(column);
    return column;
}

SqlRow* SqlObject::newRow() {
    return new SqlRow();
}

// Takes over the column and spreads its cells over the rows, making rows as needed. Adding a
// column of three cells to a table with one column of two puts the first two cells into rows 0 and
// 1; for the third, an empty row 2 is made, a default cell fills its column 0, and the new cell
// follows at index 1.
void SqlObject::addColumn(SqlColumn* column) {
    ENGINE_ASSERT(column, "SqlObject::addColumn: pass a column, not null");
    if (!column) {
        return;
    }
    const int index = numberOfColumns();
    column->setIndex(index);
    m_columns.push_back(column);

    // The count stays valid through the loop: an empty new row adds no cells to the columns, and
    // fillers go only to columns before this one.
    const int count = column->numberOfCells();
    for (int i = 0; i < count; ++i) {
        if (static_cast<int>(m_rows.size()) == i) {
            addRow(newRow());
        }
        SqlRow* row = m_rows[static_cast<size_t>(i)];
        // A column longer than the table, added after the first one, reaches rows that lack
        // the earlier columns' cells. Those rows get default cells, listed by their columns
        // too, so the grid holds and the new cell lands at its own column's place.
        for (int c = row->numberOfCells(); c < index; ++c) {
            SqlCell* filler = new SqlCell();
            row->addCell(filler);
            m_columns[static_cast<size_t>(c)]->addCell(filler);
        }
        row->addCell(column->cellAt(i), index);
    }
}

void SqlObject::addColumns(const std::vector<SqlColumn*>& columns) {
    for (SqlColumn* column : columns) {
        addColumn(column);
    }
}

std::vector<SqlColumn*>& SqlObject::columns() {
    return m_columns;
}

SqlColumn* SqlObject::columnAt(int index) {
    // The cast turns a negative index into a huge one, so this single test rejects both ends.
    if (static_cast<size_t>(index) >= m_columns.size()) {
        return nullptr;
    }
    return m_columns[static_cast<size_t>(index)];
}

SqlColumn* SqlObject::columnByName(const std::string& name) {
    // When several columns share a name, the first one is returned.
    for (SqlColumn* column : m_columns) {
        if (column->getName() == name) {
            return column;
        }
    }
    return nullptr;
}

void SqlObject::addRow(SqlRow* row) {
    ENGINE_ASSERT(row, "SqlObject::addRow: pass a row, not null");
    if (!row) {
        return;
    }
    const int count = row->numberOfCells();
    ENGINE_ASSERT(count <= numberOfColumns(),
                  "SqlObject::addRow: the row has more cells than the table has columns; add the "
                  "columns first");
    // The row's list is read directly: every index below its size is in range, so the
    // bounds test of a call to cellAt per cell would only repeat itself.
    std::vector<SqlCell*>& cells = row->cells();
    // Cell i is listed by column i, so the order of the cells in the row decides their columns.
    // The second test keeps the direct read within the list even if numberOfCells reports more.
    for (int i = 0; i < count && static_cast<size_t>(i) < cells.size(); ++i) {
        // A cell without a column stays with its row, which still owns and deletes it.
        if (SqlColumn* column = columnAt(i)) {
            column->addCell(cells[static_cast<size_t>(i)]);
        }
    }
    m_rows.push_back(row);
}

// Removes each stored row whose id fields all equal those of the probe, then deletes the probe
// unless it is still in the table. With id values 7, 8, 7 and a probe of 7, only the row with 8 is
// left. The caller must not use the probe afterwards unless it is a stored row that stayed.
void SqlObject::removeRow(SqlRow* probe) {
    engine::log("size before: %d", numberOfRows());
    size_t position = 0;
    // The row count is read again on each pass because it shrinks with every removal.
    while (static_cast<int>(position) < numberOfRows() && position < m_rows.size()) {
        SqlRow* stored = m_rows[position];
        // No id fields (or no probe) match no row.
        bool matches = probe && !m_idFieldIndexes.empty();
        if (matches) {
            for (int e : m_idFieldIndexes) {
                SqlColumn* column = columnAt(e);
                // Values are compared as rendered for SQL, so the column's type picks the slot
                // compared, and reals are equal when their six decimals agree.
                const std::string value1 = getCellValueStr(column, stored->cellAt(e));
                const std::string value2 = getCellValueStr(column, probe->cellAt(e));
                engine::log("value1 = %s, value2 = %s", value1.c_str(), value2.c_str());
                if (value1 != value2) {
                    matches = false;
                    break;
                }
            }
        }
        if (!matches) {
            ++position;
            continue;
        }
        // The columns drop their pointers before the row is deleted, so none is left pointing at a
        // freed cell.
        for (SqlColumn* column : m_columns) {
            column->removeCellAt(static_cast<int>(position));
        }
        // The probe may itself be a stored row. It is still needed for comparing the rows that
        // follow, so its deletion waits until after the loop.
        if (stored != probe) {
            delete stored;
        }
        // The next row moves into this position, so the position is not advanced; doing so would
        // skip that row.
        m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(position));
    }
    engine::log("size after: %d", numberOfRows());
    // A stored row that matched nothing is still the table's: deleting it would leave the
    // table pointing at freed cells.
    if (probe && std::find(m_rows.begin(), m_rows.end(), probe) == m_rows.end()) {
        delete probe;
    }
}

std::string SqlObject::columnNameAt(int index) {
    SqlColumn* column = columnAt(index);
    return column ? column->getName() : std::string();
}

std::string SqlObject::valueOf(int columnIndex, SqlRow* row) {
    if (!row) {
        throw std::out_of_range("SqlObject: no row to take a value from");
    }
    return getCellValueStr(columnAt(columnIndex), row->cellAt(columnIndex));
}

// Joins one comparison for each id index: indexes 0 and 2 could give "id = 7 AND name = 'x'".
// Without id indexes the text is empty.
std::string SqlObject::idConditions(SqlRow* row) {
    std::string text;
    for (size_t k = 0; k < m_idFieldIndexes.size(); ++k) {
        const int e = m_idFieldIndexes[k];
        if (k > 0) {
            text += " AND ";
        }
        text += columnNameAt(e) + " = " + valueOf(e, row);
    }
    return text;
}

std::string SqlObject::toCreateTableQuery() {
    std::string text = "CREATE TABLE IF NOT EXISTS " + getTableName() + "(\n";
    for (int i = 0; i < numberOfColumns(); ++i) {
        if (i > 0) {
            text += ",\n";
        }
        SqlColumn* column = columnAt(i);
        text += "\t" + column->getName() + "\t" + column->getTypeString();
    }
    // The key clause appears only when there are id indexes, and its comma is written here because
    // the last column line ends without one.
    if (!m_idFieldIndexes.empty()) {
        text += ",\n\tPRIMARY KEY(";
        for (size_t k = 0; k < m_idFieldIndexes.size(); ++k) {
            if (k > 0) {
                text += ", ";
            }
            text += columnNameAt(m_idFieldIndexes[k]);
        }
        text += ")\n";
    }
    text += "\n);";
    return text;
}

std::string SqlObject::toSelectQuery() {
    std::string text = "SELECT ";
    for (int i = 0; i < numberOfColumns(); ++i) {
        if (i > 0) {
            text += ", ";
        }
        text += columnAt(i)->getName();
    }
    return text + " FROM " + getTableName();
}

std::string SqlObject::toInsertQuery(SqlRow* row) {
    std::string names;
    std::string values;
    // Names and values grow in the same loop, which keeps the nth value paired with the nth name.
    for (int i = 0; i < numberOfColumns(); ++i) {
        if (i > 0) {
            names += ", ";
            values += ", ";
        }
        names += columnAt(i)->getName();
        values += valueOf(i, row);
    }
    return "INSERT INTO " + getTableName() + "(" + names + ")" + " VALUES (" + values + ")";
}

std::string SqlObject::toUpdateQuery(SqlRow* row) {
    std::string text = "UPDATE " + getTableName() + " SET ";
    // Id columns are assigned too. As the condition uses the same row's values, they are set to
    // what they already hold.
    for (int i = 0; i < numberOfColumns(); ++i) {
        if (i > 0) {
            text += ", ";
        }
        text += columnAt(i)->getName() + " = " + valueOf(i, row);
    }
    return text + " WHERE " + idConditions(row);
}

std::string SqlObject::toDeleteQuery(SqlRow* row) {
    return "DELETE FROM " + getTableName() + " WHERE " + idConditions(row);
}

std::string SqlObject::getCellValueStr(SqlColumn* column, SqlCell* cell) {
    // Nothing to render gives the empty text, as a column of no kind does: the statement
    // then fails in the database instead of reading through a null pointer.
    if (!column || !cell) {
        return std::string();
    }
    switch (column->getType()) {
    case SqlTypeText: {
        // The standard SQL escape: a quote inside a literal is written twice, so no value
        // can end the literal early and change what the statement does.
        const std::string value = cell->getTextValue();
        // The reserved room covers the text and its two outer quotes; each doubled quote may need
        // more. The text it's becomes 'it''s', and an empty text becomes ''.
        std::string literal;
        literal.reserve(value.size() + 2);
        literal += '\'';
        for (char c : value) {
            if (c == '\'') {
                literal += '\'';
            }
            literal += c;
        }
        literal += '\'';
        return literal;
    }
    case SqlTypeInteger:
        return engine::format("%d", cell->getIntegerValue());
    case SqlTypeReal:
        return engine::format("%f", static_cast<double>(cell->getRealValue()));
    case SqlTypeBoolean:
        return cell->getBooleanValue() ? "1" : "0";
    }
    // Reached for a column whose stored type is none of the four kinds.
    return std::string();
}

int SqlObject::numberOfColumns() {
    return static_cast<int>(m_columns.size());
}

int SqlObject::numberOfRows() {
    // The first column's length stands for the number of rows, so a table without columns reports
    // 0 whatever its row list holds.
    SqlColumn* first = columnAt(0);
    return first ? first->numberOfCells() : 0;
}

SqlRow* SqlObject::rowAt(int index) {
    if (static_cast<size_t>(index) >= m_rows.size()) {
        return nullptr;
    }
    return m_rows[static_cast<size_t>(index)];
}

SqlObject* SqlObject::clone() {
    SqlObject* copy = new SqlObject(getTableName());
    copy->setIdFieldNames(getIdFieldNames());
    for (SqlColumn* column : m_columns) {
        // Rows are not cloned themselves: addColumn rebuilds them from the cloned cells and gives
        // each column its index, so the columns must be added in their order here.
        copy->addColumn(column->clone());
    }
    return copy;
}

std::string SqlObject::toString() {
    std::string text =
        "table: " + getTableName() + engine::format("; number of rows: %d\ninfo\n", numberOfRows());
    for (int r = 0; r < numberOfRows(); ++r) {
        SqlRow* row = rowAt(r);
        // The count comes from the first column, so it can exceed the row list; the text then ends
        // at the last row.
        if (!row) {
            break;
        }
        for (int c = 0; c < row->numberOfCells(); ++c) {
            text += "\t" + getCellValueStr(columnAt(c), row->cellAt(c));
        }
        text += "\n";
    }
    return text;
}

void SqlObject::clearData() {
    // Every row in the list goes, not only those the first column counts, so that a row
    // the grid lost track of is not leaked.
    for (SqlRow* row : m_rows) {
        delete row;
    }
    m_rows.clear();
    // The columns now hold pointers to deleted cells, so they are emptied before anything reads
    // them. The columns stay, with their names and types.
    for (SqlColumn* column : m_columns) {
        column->clear();
    }
}

std::string SqlObject::getTableName() {
    return m_tableName;
}

void SqlObject::setTableName(std::string tableName) {
    m_tableName = std::move(tableName);
}

std::vector<std::string> SqlObject::getIdFieldNames() {
    return m_idFieldNames;
}

void SqlObject::setIdFieldNames(std::vector<std::string> idFieldNames) {
    m_idFieldNames = std::move(idFieldNames);
}

std::vector<int> SqlObject::getIdFieldIndexes() {
    return m_idFieldIndexes;
}

void SqlObject::setIdFieldIndexes(std::vector<int> idFieldIndexes) {
    m_idFieldIndexes = std::move(idFieldIndexes);
}
