#pragma once

#include "sql/SqlType.h"

#include <string>
#include <vector>

class SqlCell;
class SqlColumn;
class SqlRow;

/// The in-memory image of one database table: name, columns, rows and the columns that
/// identify a row (the id fields). It builds the SQL text that creates the table, selects
/// all of it, or inserts, updates or deletes one row; it never talks to a database.
///
/// Grid: column i's j-th cell is row j's i-th cell, the same object. addRow, removeRow and
/// clearData keep that; the cell-level operations of a single column or row can break it.
/// The table owns its columns and rows; a row from newRow is the caller's until addRow.
/// Failures: the builders throw std::out_of_range when a row lacks a cell they need.
class SqlObject {
public:
    /// An unnamed table without columns, rows or id fields.
    SqlObject();
    /// An empty table named `tableName`.
    explicit SqlObject(const std::string& tableName);

    /// Names the columns from position 0 on, making missing ones, up to a closing null
    /// pointer: setColumnNames("id", "name", nullptr). `first` must be a name.
    virtual void setColumnNames(const char* first, ...);
    /// Sets the columns' kinds from position 0 on, making missing ones, up to a closing -1:
    /// setColumnTypes(SqlTypeInteger, SqlTypeText, -1). A number that is no kind is skipped.
    virtual void setColumnTypes(int first, ...);
    /// Appends names, up to a closing null pointer, to the id field names.
    virtual void setIdFieldNames(const char* first, ...);
    /// Appends column positions, up to a closing -1, to the id field indexes (the key).
    virtual void setIdFieldIndexes(int first, ...);
    /// Makes a default column, adds it and returns it.
    virtual SqlColumn* newColumn();
    /// Makes an empty row that is not added; the caller owns it until addRow.
    virtual SqlRow* newRow();
    /// Takes `column` over at the next index, putting its cells into the rows.
    virtual void addColumn(SqlColumn* column);
    /// Calls addColumn for each element in order.
    virtual void addColumns(const std::vector<SqlColumn*>& columns);
    /// The list of columns itself.
    virtual std::vector<SqlColumn*>& columns();
    /// The column at `index`, or null when there is none.
    virtual SqlColumn* columnAt(int index);
    /// The first column whose name equals `name` byte for byte, or null.
    virtual SqlColumn* columnByName(const std::string& name);
    /// Takes `row` over, appending its i-th cell to column i.
    virtual void addRow(SqlRow* row);
    /// Removes and deletes the stored rows whose id values equal the probe's, then deletes
    /// `probe`. Logs every comparison.
    virtual void removeRow(SqlRow* probe);
    /// "CREATE TABLE IF NOT EXISTS ..." with the id fields as the primary key.
    virtual std::string toCreateTableQuery();
    /// "SELECT <all columns> FROM <table>".
    virtual std::string toSelectQuery();
    /// "INSERT INTO <table>(<columns>) VALUES (<row's values>)".
    virtual std::string toInsertQuery(SqlRow* row);
    /// "UPDATE <table> SET <column = value>... WHERE <id = value> AND ...".
    virtual std::string toUpdateQuery(SqlRow* row);
    /// "DELETE FROM <table> WHERE <id = value> AND ...".
    virtual std::string toDeleteQuery(SqlRow* row);
    /// The SQL literal of `cell` under `column`'s kind; text is quoted with ' doubled.
    virtual std::string getCellValueStr(SqlColumn* column, SqlCell* cell);
    /// The number of columns.
    virtual int numberOfColumns();
    /// The number of cells in the first column (0 without columns).
    virtual int numberOfRows();
    /// The stored row at `index`, or null when there is none.
    virtual SqlRow* rowAt(int index);
    /// A new table (the caller's) with this name, id field names and a clone of every
    /// column; the id field indexes are not copied.
    virtual SqlObject* clone();
    /// Debugging text: a header line, "info", then one tab-separated line per row.
    virtual std::string toString();
    /// Deletes every row and empties the columns; columns, names and id fields stay.
    virtual void clearData();
    /// A copy of the table name.
    virtual std::string getTableName();
    /// Sets the table name (written into the SQL text as it is).
    virtual void setTableName(std::string tableName);
    /// A copy of the id field names.
    virtual std::vector<std::string> getIdFieldNames();
    /// Replaces the id field names.
    virtual void setIdFieldNames(std::vector<std::string> idFieldNames);
    /// A copy of the id field indexes.
    virtual std::vector<int> getIdFieldIndexes();
    /// Replaces the id field indexes.
    virtual void setIdFieldIndexes(std::vector<int> idFieldIndexes);

    // Virtual so that a subclass is destroyed whole when a table is deleted through this
    // type, as the connection does with a table it could not create.
    virtual ~SqlObject();

    SqlObject(const SqlObject&) = delete;
    SqlObject& operator=(const SqlObject&) = delete;

private:
    std::string columnNameAt(int index);
    std::string valueOf(int columnIndex, SqlRow* row);
    std::string idConditions(SqlRow* row);

    std::string m_tableName;
    std::vector<std::string> m_idFieldNames;
    std::vector<int> m_idFieldIndexes;
    std::vector<SqlColumn*> m_columns;
    std::vector<SqlRow*> m_rows;
};
