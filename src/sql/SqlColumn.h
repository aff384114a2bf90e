#pragma once

#include "sql/SqlType.h"

#include <string>
#include <vector>

class SqlCell;

/// A named, typed column that lists its cells from the first row to the last. The column
/// only refers to its cells: clearing it, removing an entry or destroying it deletes none
/// of them (the rows own them). Element access by index throws std::out_of_range.
class SqlColumn {
public:
    /// An empty text column named "" at index 0.
    SqlColumn();

    /// Makes a default cell, inserts it before the entry at `position` (0 to the number of
    /// cells; that number appends) and returns it. The row it is put into will own it.
    virtual SqlCell* newCellAt(int position);
    /// Makes a default cell, appends it and returns it.
    virtual SqlCell* newCell();
    /// Appends `cell` (not taken over).
    virtual void addCell(SqlCell* cell);
    /// Appends every pointer of `cells` in order.
    virtual void addCells(const std::vector<SqlCell*>& cells);
    /// The list of cells itself, not a copy.
    virtual std::vector<SqlCell*>& cells();
    /// The cell at `index`; throws std::out_of_range outside 0 to number of cells - 1.
    virtual SqlCell* cellAt(int index);
    /// Removes the entry at `index` (0 to number of cells - 1) without deleting the cell.
    virtual void removeCellAt(int index);
    /// Sets the kind when `kind` is 1, 2, 3 or 5; any other number leaves the type as it is.
    virtual void setType(int kind);
    /// The SQL type text: "TEXT", "INT" (integers and booleans), "REAL", or "NULL".
    virtual std::string getTypeString();
    /// The number of entries.
    virtual int numberOfCells();
    /// Empties the list; no cell is deleted.
    virtual void clear();
    /// A new column with this name and type and a clone of every cell, at index 0.
    virtual SqlColumn* clone();
    /// Debugging text: a header line, "data: ", then each value followed by ", ".
    virtual std::string toString();
    /// A copy of the name.
    virtual std::string getName();
    /// Sets the name.
    virtual void setName(std::string name);
    /// The kind, as stored.
    virtual SqlType getType();
    /// Stores `type` unchanged, valid kind or not.
    virtual void setType(SqlType type);
    /// The column's position in its table.
    virtual int getIndex();
    /// Sets the position; the table does this when it adds the column.
    virtual void setIndex(int index);

    virtual ~SqlColumn();

private:
    std::string m_name;
    SqlType m_type = SqlTypeText;
    int m_index = 0;
    std::vector<SqlCell*> m_cells;
};
