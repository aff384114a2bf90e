#include "support/ChildProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

testsupport::Launch writer(const std::string& dir, const std::string& name,
                           const std::string& other) {
    testsupport::Launch launch;
    launch.program = BRIMBLE_STORE_WRITER;
    launch.arguments = {dir, name, other, "150"};
    return launch;
}

std::string queryText(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    std::string text;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0) != nullptr) {
        text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    sqlite3_finalize(statement);
    return text;
}

// Two games on one data folder: each sets values while the other does, and each must read
// back its own and, in the end, every one of the other's; the file stays whole.
TEST(SharedSettingsStore, TwoProcessesSettingAtOnceBothSeeEveryValue) {
    // A fresh folder each round, so both processes also race to create the store.
    for (int round = 0; round < 3; ++round) {
        testsupport::TempDir scratch;
        const std::string data = scratch.file("data");
        std::filesystem::create_directories(data);
        testsupport::Child a(writer(data, "a", "b"), scratch, "a");
        testsupport::Child b(writer(data, "b", "a"), scratch, "b");
        ASSERT_TRUE(a.isStarted() && b.isStarted());
        const auto first = a.wait();
        const auto second = b.wait();
        EXPECT_EQ(first.status, 0) << first.err;
        EXPECT_EQ(second.status, 0) << second.err;

        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open_v2((data + "/UserDefault.sqlite").c_str(), &raw,
                                  SQLITE_OPEN_READONLY, nullptr),
                  SQLITE_OK);
        std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close);
        EXPECT_EQ(queryText(db.get(), "PRAGMA integrity_check"), "ok");
        EXPECT_EQ(queryText(db.get(), "SELECT count(*) FROM settings"),
                  std::to_string(2 * 150 + 3));
        const std::string last =
            queryText(db.get(), "SELECT value FROM settings WHERE key = 'last-writer'");
        EXPECT_TRUE(last == "a 149" || last == "b 149") << last;
        EXPECT_EQ(queryText(db.get(),
                            "SELECT count(*) FROM settings WHERE key GLOB '[ab]-[0-9]*' "
                            "AND CAST(substr(key, 3) AS INTEGER) = value"),
                  std::to_string(2 * 150));
    }
}

}  // namespace
