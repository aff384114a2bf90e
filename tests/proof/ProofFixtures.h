#pragma once

#include "HostProcess.h"

#include <rapidjson/document.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

namespace proof {

/// Runs `sql` on the SQLite file at `path` (made if missing), the way another program would.
inline bool runSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
              sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

/// The first column of the first row of `sql`, as text; "" when there is none or on error.
inline std::string querySql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string value;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0) != nullptr) {
            value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return value;
}

/// A settings store as the game writes it, holding `best` as the best score, in journal
/// mode DELETE so that every byte is in the one file.
inline bool writeStore(const std::string& path, int best, int paddingRows = 0) {
    std::string sql =
        "PRAGMA application_id=1114795362; PRAGMA user_version=1;"
        "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
        "INSERT INTO settings VALUES('best-score', 2, " +
        std::to_string(best) + ");";
    for (int i = 0; i < paddingRows; ++i) {
        sql += "INSERT INTO settings VALUES('padding-" + std::to_string(i) + "', 1, '" +
               std::string(200, 'p') + "');";
    }
    return runSql(path, sql);
}

/// The summary line of a headless run, parsed (an empty object when there is none).
inline rapidjson::Document summaryOf(const HostRun& run) {
    rapidjson::Document summary;
    const size_t start = run.out.rfind('{');
    summary.Parse(start == std::string::npos ? "{}" : run.out.c_str() + start);
    if (summary.HasParseError() || !summary.IsObject()) {
        summary.Parse("{}");
    }
    return summary;
}

/// The summary's "best", or -1.
inline int bestOf(const HostRun& run) {
    rapidjson::Document summary = summaryOf(run);
    return summary.HasMember("best") && summary["best"].IsInt() ? summary["best"].GetInt() : -1;
}

/// Files in `directory` whose names start with `prefix`.
inline std::vector<std::string> filesStartingWith(const std::string& directory,
                                                  const std::string& prefix) {
    std::vector<std::string> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
        if (entry.path().filename().string().rfind(prefix, 0) == 0) {
            found.push_back(entry.path().string());
        }
    }
    return found;
}

/// Mistimed taps between 10 and 30 seconds (top left, where no button is), so that a short
/// autoplay run also loses a game and shows the game-over screen.
inline std::string misplayScript(const testsupport::TempDir& dir) {
    std::string text;
    for (int frame = 600; frame <= 1800; frame += 40) {
        text += std::to_string(frame) + " tap 5 470\n";
    }
    return dir.write("misplay.txt", text);
}

}  // namespace proof
