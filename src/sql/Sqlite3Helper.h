#pragma once

#include <string>
#include <vector>

struct sqlite3;
class SqlObject;
class SqlRow;

/// The one connection between the table objects and an SQLite database file. The file is
/// shipped among the resources and copied once into the writable directory, where it is
/// opened read-write; an existing copy is never overwritten, so its data survives launches.
/// Failures: reported by the results and by the engine's log; it throws nothing of its own.
/// Main thread only.
class Sqlite3Helper {
public:
    /// The single instance, made on first use and closed at process exit.
    static Sqlite3Helper* getInstance();

    /// Copies the shipped `fileName` into the writable directory unless a copy is there,
    /// then opens that copy. Logs "cannot open connection!" when it cannot be opened.
    void openConnection(const std::string& fileName);
    /// Runs the first statement of `sql`, one that returns no data; true when it ran.
    bool executeUpdate(const std::string& sql);
    /// Runs the table's select text and appends one row per result row; returns `table`.
    SqlObject* fetchData(SqlObject* table);
    /// Creates the table in the database; on failure deletes `table` and returns null.
    SqlObject* createTableData(SqlObject* table);
    /// Inserts `row`'s values; deletes `row` first when `deleteRow` is true. The row is
    /// never added to `table`.
    bool insertData(SqlObject* table, SqlRow* row, bool deleteRow);
    /// Updates the stored record that `row`'s id fields name; deletes `row` first when asked.
    bool updateData(SqlObject* table, SqlRow* row, bool deleteRow);
    /// Deletes the record that `row`'s id fields name. On success the matching rows leave
    /// `table` and `row` is deleted; on failure both stay as they were.
    bool deleteData(SqlObject* table, SqlRow* row);
    /// Closes the connection; a second call does nothing.
    void closeConnection();
    /// A plain marker for callers; nothing here reads it.
    void setConnected(bool connected);
    /// The marker set by setConnected.
    bool isConnected();
    /// The raw handle (null before openConnection), for callers that use SQLite directly.
    sqlite3* getSqlite3();

    Sqlite3Helper(const Sqlite3Helper&) = delete;
    Sqlite3Helper& operator=(const Sqlite3Helper&) = delete;

private:
    Sqlite3Helper() = default;
    ~Sqlite3Helper();

    bool writeCopy(const std::vector<unsigned char>& bytes, const std::string& path);

    bool m_connected = false;
    sqlite3* m_sqlite3 = nullptr;
};
