#include "sql/Sqlite3Helper.h"

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "sql/SqlCell.h"
#include "sql/SqlColumn.h"
#include "sql/SqlObject.h"
#include "sql/SqlRow.h"

#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <vector>

Sqlite3Helper* Sqlite3Helper::getInstance() {
    static Sqlite3Helper instance;
    return &instance;
}

Sqlite3Helper::~Sqlite3Helper() {
    closeConnection();
}

void Sqlite3Helper::openConnection(const std::string& fileName) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string writablePath = files->getWritablePath();
    const std::vector<unsigned char> shipped =
        files->getDataFromFile(files->fullPathForFilename(fileName));

    // Opening again replaces the connection; closing the old one first keeps it from leaking.
    closeConnection();

    // Without a writable directory the path would be relative to wherever the process runs,
    // and the database would be written there.
    if (writablePath.empty()) {
        engine::logWarning("cannot open connection!");
        return;
    }
    const std::string path = writablePath + fileName;
    if (!files->isFileExist(path)) {
        writeCopy(shipped, path);
    }
    // Read-write without the create flag: a copy that could not be made fails here.
    if (sqlite3_open_v2(path.c_str(), &m_sqlite3, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        engine::logWarning("cannot open connection!");
    }
}

bool Sqlite3Helper::writeCopy(const std::vector<unsigned char>& bytes, const std::string& path) {
    // The copy is written beside its place and renamed into it once complete. A copy cut
    // short (full disk, a kill) would otherwise stay at the database path, and since an
    // existing copy is never replaced the damage would be permanent.
    const std::string partial = path + ".part";
    bool written = false;
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        if (out) {
            out.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
            out.close();
            written = !out.fail();
        }
    }
    if (written && std::rename(partial.c_str(), path.c_str()) == 0) {
        return true;
    }
    std::remove(partial.c_str());
    engine::logWarning("cannot copy database to %s", path.c_str());
    return false;
}

bool Sqlite3Helper::executeUpdate(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    if (!m_sqlite3 ||
        sqlite3_prepare(m_sqlite3, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK ||
        !statement) {
        // Text without a statement compiles to nothing; that ran nothing, so it is no success.
        sqlite3_finalize(statement);
        engine::logWarning("erorr running query");
        return false;
    }
    const int result = sqlite3_step(statement);
    sqlite3_finalize(statement);
    if (result == SQLITE_DONE || result == SQLITE_ROW) {
        engine::log("ok running query");
        return true;
    }
    engine::logWarning("erorr running query");
    return false;
}

SqlObject* Sqlite3Helper::fetchData(SqlObject* table) {
    ENGINE_ASSERT(table, "Sqlite3Helper::fetchData: pass the table to fill, not null");
    if (!table) {
        return nullptr;
    }
    const std::string sql = table->toSelectQuery();
    engine::log("query = %s", sql.c_str());
    sqlite3_stmt* statement = nullptr;
    if (!m_sqlite3 ||
        sqlite3_prepare_v2(m_sqlite3, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK ||
        !statement) {
        sqlite3_finalize(statement);
        return table;
    }
    const int count = sqlite3_column_count(statement);
    // The kinds are looked up once: nothing in the loop changes a column, and a lookup per
    // cell (two virtual calls) cost more than reading the value.
    std::vector<int> kinds(static_cast<size_t>(count), 0);
    for (int i = 0; i < count; ++i) {
        SqlColumn* column = table->columnAt(i);
        kinds[static_cast<size_t>(i)] = column ? static_cast<int>(column->getType()) : 0;
    }
    int result;
    while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
        SqlRow* row = table->newRow();
        // One allocation for the row's list instead of one per doubling.
        row->cells().reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            // The cell is a plain SqlCell made here, so its setters are called directly.
            SqlCell* cell = new SqlCell();
            switch (kinds[static_cast<size_t>(i)]) {
            case SqlTypeText: {
                const unsigned char* text = sqlite3_column_text(statement, i);
                if (text) {
                    // By length, not up to a null byte, so the text comes back whole; the
                    // string is built in place and moved into the cell.
                    const int length = sqlite3_column_bytes(statement, i);
                    cell->SqlCell::setTextValue(std::string(reinterpret_cast<const char*>(text),
                                                            static_cast<size_t>(length)));
                }
                break;
            }
            case SqlTypeInteger:
                cell->SqlCell::setIntegerValue(sqlite3_column_int(statement, i));
                break;
            case SqlTypeReal:
                cell->SqlCell::setRealValue(
                    static_cast<float>(sqlite3_column_double(statement, i)));
                break;
            case SqlTypeBoolean:
                cell->SqlCell::setBooleanValue(sqlite3_column_int(statement, i) != 0);
                break;
            default:
                break;
            }
            row->addCell(cell);
        }
        table->addRow(row);
    }
    if (result == SQLITE_DONE) {
        engine::log("ok select query");
    } else {
        engine::logWarning("error select query");
    }
    engine::log("finish select query");
    sqlite3_finalize(statement);
    return table;
}

SqlObject* Sqlite3Helper::createTableData(SqlObject* table) {
    ENGINE_ASSERT(table, "Sqlite3Helper::createTableData: pass the table to create, not null");
    if (!table) {
        return nullptr;
    }
    const std::string sql = table->toCreateTableQuery();
    engine::log("createablequery = %s", sql.c_str());
    if (executeUpdate(sql)) {
        return table;
    }
    delete table;
    return nullptr;
}

namespace {

// Builds a statement from a caller's row. A row that lacks a cell the statement needs makes
// the builder throw; that is bad input to report, not a reason to end the program.
template <typename Build>
bool buildStatement(Build build, std::string& sql) {
    try {
        sql = build();
        return true;
    } catch (const std::out_of_range&) {
        engine::logWarning("erorr running query");
        return false;
    }
}

}  // namespace

bool Sqlite3Helper::insertData(SqlObject* table, SqlRow* row, bool deleteRow) {
    ENGINE_ASSERT(table, "Sqlite3Helper::insertData: pass the table the row belongs to, not null");
    std::string sql;
    const bool built = table && buildStatement([&] { return table->toInsertQuery(row); }, sql);
    if (built) {
        engine::log("insertquery = %s", sql.c_str());
    }
    if (deleteRow && row) {
        delete row;
    }
    return built && executeUpdate(sql);
}

bool Sqlite3Helper::updateData(SqlObject* table, SqlRow* row, bool deleteRow) {
    ENGINE_ASSERT(table, "Sqlite3Helper::updateData: pass the table the row belongs to, not null");
    std::string sql;
    const bool built = table && buildStatement([&] { return table->toUpdateQuery(row); }, sql);
    if (built) {
        engine::log("updatequery = %s", sql.c_str());
    }
    if (deleteRow && row) {
        delete row;
    }
    return built && executeUpdate(sql);
}

bool Sqlite3Helper::deleteData(SqlObject* table, SqlRow* row) {
    ENGINE_ASSERT(table, "Sqlite3Helper::deleteData: pass the table the row belongs to, not null");
    std::string sql;
    if (!table || !buildStatement([&] { return table->toDeleteQuery(row); }, sql)) {
        return false;
    }
    engine::log("deleteQuery = %s", sql.c_str());
    if (!executeUpdate(sql)) {
        return false;
    }
    table->removeRow(row);
    return true;
}

void Sqlite3Helper::closeConnection() {
    if (m_sqlite3) {
        sqlite3_close(m_sqlite3);
        m_sqlite3 = nullptr;
    }
}

void Sqlite3Helper::setConnected(bool connected) {
    m_connected = connected;
}

bool Sqlite3Helper::isConnected() {
    return m_connected;
}

sqlite3* Sqlite3Helper::getSqlite3() {
    return m_sqlite3;
}
