#include "ProofFixtures.h"
#include "engine/io/FileUtils.h"
#include "sql/SqlCell.h"
#include "sql/SqlObject.h"
#include "sql/SqlRow.h"
#include "sql/Sqlite3Helper.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

// A shipped database cut short (an interrupted download or copy): its header is sound, so it
// opens, and the damage shows when a statement reaches the missing pages. Nothing crashes, no
// read is reported as a good one ("ok select query"), and neither the shipped file nor its
// working copy is thrown away. (A select that cannot compile logs only its query line: the
// helper's documented contract, which leaves the caller an empty table.)
TEST(TruncatedShippedDatabase, AReadThatMeetsTheCutIsReportedAndNothingIsDeleted) {
    testsupport::TempDir resources;
    testsupport::TempDir data;
    std::filesystem::create_directories(resources.file("common"));
    const std::string whole = resources.file("whole.db");
    std::string sql = "CREATE TABLE item(id INT, name TEXT, PRIMARY KEY(id)); BEGIN;";
    for (int i = 0; i < 2000; ++i) {
        sql += "INSERT INTO item VALUES(" + std::to_string(i) + ", '" +
               std::string(100, 'a' + i % 26) + "');";
    }
    sql += "COMMIT;";
    ASSERT_TRUE(proof::runSql(whole, sql));
    const std::string bytes = proof::readFile(whole);
    ASSERT_GT(bytes.size(), 100000u);
    const std::string cut = bytes.substr(0, bytes.size() / 3);
    const std::string shipped = resources.write("common/game.db", cut);

    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(resources.path());
    files->setSearchPaths({"common"});
    files->setWritablePath(data.path() + "/");
    Sqlite3Helper* helper = Sqlite3Helper::getInstance();
    helper->closeConnection();

    testsupport::LogCapture log;
    helper->openConnection("game.db");
    auto table = std::make_unique<SqlObject>("item");
    table->setColumnNames("id", "name", nullptr);
    table->setColumnTypes(SqlTypeInteger, SqlTypeText, -1);
    table->setIdFieldIndexes(0, -1);
    EXPECT_EQ(helper->fetchData(table.get()), table.get());
    EXPECT_LT(table->numberOfRows(), 2000) << "the rows past the cut are not there to read";
    EXPECT_EQ(log.countContaining({"ok select query"}), 0u)
        << "a read cut short is not reported as good";
    EXPECT_EQ(log.countContaining({"query = SELECT id, name FROM item"}), 1u);

    // Writing into the damaged copy is refused and said so.
    log.clear();
    EXPECT_FALSE(helper->executeUpdate("INSERT INTO item VALUES(5000, 'late');"));
    EXPECT_EQ(log.countContaining({"erorr running query"}), 1u);
    helper->closeConnection();
    EXPECT_EQ(proof::readFile(shipped), cut) << "the shipped file is never written";
    EXPECT_TRUE(std::filesystem::exists(data.file("game.db")))
        << "the working copy stays for someone to look at";

    files->setWritablePath("");
    files->setSearchPaths({});
}

}  // namespace
