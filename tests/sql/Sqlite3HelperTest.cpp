/*
 * Runs the shared Sqlite3Helper on real SQLite files and checks what it returns, what it logs and
 * what ends up on disk. The fixture points engine::FileUtils at two temporary folders, one for
 * shipped resources and one for writable data; openConnection works on a copy in the second, which
 * the insert, update, delete and fetch calls then use. Stored results are read back with the
 * sqlite3 tool, so the helper is not its own witness. The helper and FileUtils are singletons, so
 * the fixture resets both around each of its tests. CountedCell::alive() shows who deleted a row.
 */
#include "sql/Sqlite3Helper.h"

#include "CountedCell.h"
#include "SqlTestSupport.h"
#include "engine/io/FileUtils.h"
#include "sql/ItemTable.h"
#include "sql/SqlCell.h"
#include "sql/SqlColumn.h"
#include "sql/SqlObject.h"
#include "sql/SqlRow.h"
#include "support/AssertRecorder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using sqltest::itemRow;
using sqltest::makeItemTable;

// The closing semicolon lets the tests append INSERT statements directly to this text.
const char* const kItemSchema = "CREATE TABLE item(id INT, name TEXT, PRIMARY KEY(id));";

// A failing exit code is recorded together with the tool's output, and the output is still
// returned for the caller to compare.
std::string cli(const std::string& database, const std::string& sql) {
    const sqltest::CliResult result = sqltest::runSqliteCli(database, sql);
    EXPECT_EQ(result.exitCode, 0) << sql << "\n" << result.output;
    return result.output;
}

// A table object that tells when it is destroyed, through a pointer to its base.
class TrackedTable : public SqlObject {
public:
    TrackedTable(const std::string& name, bool* destroyed)
        : SqlObject(name), m_destroyed(destroyed) {}
    ~TrackedTable() override { *m_destroyed = true; }

private:
    // Not owned. The destructor writes through it, so the flag has to outlive the table.
    bool* m_destroyed;
};

// Resources and the writable directory in fresh temporary folders; the shared connection
// closed before and after each test.
class Sqlite3HelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Closing comes before the paths change, so a connection left by an earlier test cannot
        // carry on serving a file from another folder.
        helper()->closeConnection();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setResourceRoot(m_resources.path());
        // This search path is the reason ship() puts its files under common/.
        files->setSearchPaths({"common"});
        files->setWritablePath(m_data.path());
    }
    // Runs before the two TempDir members are destroyed, so the database is closed by the time its
    // folder is removed. Clearing the paths keeps the singleton from pointing later tests at
    // folders that no longer exist.
    void TearDown() override {
        helper()->closeConnection();
        engine::FileUtils::getInstance()->setWritablePath("");
        engine::FileUtils::getInstance()->setSearchPaths({});
    }

    static Sqlite3Helper* helper() { return Sqlite3Helper::getInstance(); }

    /// Ships `fileName` among the resources with `sql` already run in it.
    std::string ship(const std::string& fileName, const std::string& sql) {
        std::string path = m_resources.file("common/" + fileName);
        std::filesystem::create_directories(m_resources.file("common"));
        // ASSERT cannot be used here, because it returns without a value and this function returns
        // a string.
        EXPECT_TRUE(sqltest::execDirect(path, sql));
        return path;
    }

    /// Opens a database whose item table holds the given rows.
    void openItems(const std::string& rows) {
        ship("game.db", std::string(kItemSchema) + rows);
        helper()->openConnection("game.db");
        ASSERT_NE(helper()->getSqlite3(), nullptr);
    }

    std::string copyPath(const std::string& fileName) const { return m_data.file(fileName); }

    sqltest::TempDir m_resources;
    sqltest::TempDir m_data;
};

}  // namespace

TEST_F(Sqlite3HelperTest, FirstLaunchCopiesTheShippedFileAndLaterLaunchesKeepTheCopy) {
    const std::string shipped =
        ship("game.db", std::string(kItemSchema) + "INSERT INTO item VALUES (1, 'apple');");
    sqltest::LogCapture log;

    helper()->openConnection("game.db");
    ASSERT_NE(helper()->getSqlite3(), nullptr);
    EXPECT_EQ(log.count("cannot open connection!"), 0);
    // Compared before the first insert, while the copy should still match the shipped file byte
    // for byte.
    EXPECT_EQ(sqltest::readFile(copyPath("game.db")), sqltest::readFile(shipped));
    EXPECT_FALSE(std::filesystem::exists(copyPath("game.db.part")));

    auto table = makeItemTable();
    EXPECT_TRUE(helper()->insertData(table.get(), itemRow(2, "pear"), true));
    EXPECT_EQ(table->numberOfRows(), 0);  // an insert never adds the row to the object

    // A newer shipped file does not replace the copy. Opening again also closes the first
    // connection: LeakSanitizer would report it otherwise.
    EXPECT_TRUE(sqltest::execDirect(shipped, "INSERT INTO item VALUES (3, 'plum');"));
    helper()->openConnection("game.db");
    // Pear was inserted only into the copy and plum only into the shipped file, so 1 and 2 without
    // 3 shows that the copy was kept.
    EXPECT_EQ(cli(copyPath("game.db"), "SELECT id, name FROM item ORDER BY id"),
              "1|apple\n2|pear\n");
    helper()->fetchData(table.get());
    EXPECT_EQ(table->toString(),
              "table: item; number of rows: 2\ninfo\n\t1\t'apple'\n\t2\t'pear'\n");
}

TEST_F(Sqlite3HelperTest, WithoutAShippedFileAnEmptyDatabaseStartsAndTheTableIsCreated) {
    sqltest::LogCapture log;
    helper()->openConnection("fresh.db");
    ASSERT_TRUE(std::filesystem::exists(copyPath("fresh.db")));
    // SQLite creates the file on opening but writes its header only with the first change, so a
    // new database has zero bytes.
    EXPECT_EQ(std::filesystem::file_size(copyPath("fresh.db")), 0u);
    EXPECT_EQ(log.count("cannot open connection!"), 0);

    // Released because createTableData deletes a table it fails to create, and a unique_ptr would
    // then delete it a second time. On success the same pointer comes back and stays the caller's,
    // hence the delete at the end.
    SqlObject* table = makeItemTable().release();
    const std::string createText = table->toCreateTableQuery();
    EXPECT_EQ(helper()->createTableData(table), table);
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"createablequery = " + createText, "ok running query"}));
    // pk gives a column's place in the primary key, counted from 1, and 0 for columns outside it.
    EXPECT_EQ(cli(copyPath("fresh.db"),
                  "SELECT name, type, pk FROM pragma_table_info('item') ORDER BY cid"),
              "id|INT|1\nname|TEXT|0\n");

    // Creating again is harmless (IF NOT EXISTS).
    EXPECT_EQ(helper()->createTableData(table), table);
    delete table;
}

TEST_F(Sqlite3HelperTest, ATableThatCannotBeCreatedIsDeletedWholeAndNullComesBack) {
    helper()->openConnection("fresh.db");
    bool destroyed = false;
    SqlObject* table = new TrackedTable("broken", &destroyed);  // no columns: not valid SQL
    sqltest::LogCapture log;
    EXPECT_EQ(helper()->createTableData(table), nullptr);
    // The derived destructor sets the flag, so this proves the whole object went although it was
    // deleted through a SqlObject pointer. From here on `table` dangles and must not be used.
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(log.count("erorr running query"), 1);
}

TEST_F(Sqlite3HelperTest, ExecuteUpdateReportsEachOutcome) {
    openItems("INSERT INTO item VALUES (1, 'apple');");
    struct Case {
        std::string sql;
        bool ok;
    };
    // The cases share one database and run in order. The pear from the first is still expected in
    // the listing at the end, and that listing would fail if the DROP in the last case had run.
    const std::vector<Case> cases = {
        {"INSERT INTO item VALUES (2, 'pear')", true},
        {"INSERT INTO item VALUES (1, 'again')", false},  // breaks the primary key
        {"INSERT INTO nowhere VALUES (1)", false},        // fails to compile
        {"this is not sql", false},
        {"", false},  // nothing to run
        {"-- only a comment", false},
        {"SELECT id FROM item", true},  // a row counts as having run
        {"UPDATE item SET name = 'APPLE' WHERE id = 1; DROP TABLE item", true},  // first only
    };
    for (const Case& c : cases) {
        // A new capture for each case, so lines() holds exactly the one line this statement
        // logged.
        sqltest::LogCapture log;
        EXPECT_EQ(helper()->executeUpdate(c.sql), c.ok) << c.sql;
        EXPECT_EQ(log.lines(),
                  (std::vector<std::string>{c.ok ? "ok running query" : "erorr running query"}))
            << c.sql;
    }
    EXPECT_EQ(cli(copyPath("game.db"), "SELECT id, name FROM item ORDER BY id"),
              "1|APPLE\n2|pear\n");
}

TEST_F(Sqlite3HelperTest, InsertAndUpdateLogTheirTextAndDeleteTheRowWhenAsked) {
    openItems("INSERT INTO item VALUES (1, 'apple');");
    auto table = makeItemTable();
    const int before = CountedCell::alive();
    {
        sqltest::LogCapture log;
        SqlRow* duplicate =
            new SqlRow(new CountedCell(1), new SqlCell(std::string("dup")), nullptr);
        // With true the row is handed over whatever the outcome, so `duplicate` must not be
        // touched after this call.
        EXPECT_FALSE(helper()->insertData(table.get(), duplicate, true));  // primary key
        EXPECT_EQ(CountedCell::alive(), before);  // deleted although the insert failed
        EXPECT_EQ(log.lines(), (std::vector<std::string>{
                                   "insertquery = INSERT INTO item(id, name) VALUES (1, 'dup')",
                                   "erorr running query"}));
    }
    {
        sqltest::LogCapture log;
        SqlRow kept(new CountedCell(1), new SqlCell(std::string("red apple")), nullptr);
        // `kept` lives on the stack, so the flag has to be false; with true the helper would
        // delete it.
        EXPECT_TRUE(helper()->updateData(table.get(), &kept, false));
        EXPECT_EQ(CountedCell::alive(), before + 1);
        // The WHERE clause takes its value from the row's own id cell, and the id also appears in
        // the SET list. An update can therefore change other columns but not move a row to a new
        // id.
        EXPECT_EQ(log.lines(),
                  (std::vector<std::string>{
                      "updatequery = UPDATE item SET id = 1, name = 'red apple' WHERE id = 1",
                      "ok running query"}));
    }
    EXPECT_TRUE(helper()->insertData(table.get(), itemRow(2, "pear"), true));
    EXPECT_EQ(table->numberOfRows(), 0);
    EXPECT_EQ(cli(copyPath("game.db"), "SELECT id, name FROM item ORDER BY id"),
              "1|red apple\n2|pear\n");
}

TEST_F(Sqlite3HelperTest, ARowMissingACellIsReportedNotThrown) {
    openItems("");
    auto table = makeItemTable();
    const int before = CountedCell::alive();
    sqltest::LogCapture log;
    // The table has two columns and this row one cell, so no complete statement can be built. The
    // row is deleted all the same, as the unchanged count shows.
    EXPECT_FALSE(helper()->insertData(table.get(), new SqlRow(new CountedCell(1), nullptr), true));
    EXPECT_FALSE(helper()->updateData(table.get(), nullptr, false));
    EXPECT_FALSE(helper()->deleteData(table.get(), nullptr));
    EXPECT_EQ(CountedCell::alive(), before);
    // One line for each of the three calls: a null row is reported in the same way as a short one.
    EXPECT_EQ(log.count("erorr running query"), 3);
    EXPECT_EQ(cli(copyPath("game.db"), "SELECT count(*) FROM item"), "0\n");
}

TEST_F(Sqlite3HelperTest, FetchAppendsRowsEachTimeAndLogsTheSelect) {
    openItems("INSERT INTO item VALUES (1, 'apple'); INSERT INTO item VALUES (2, 'pear');");
    auto table = makeItemTable();
    sqltest::LogCapture log;
    EXPECT_EQ(helper()->fetchData(table.get()), table.get());
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"query = SELECT id, name FROM item",
                                                     "ok select query", "finish select query"}));
    // Fetching does not clear the table first. Two rows fetched twice make four, and a caller
    // wanting fresh contents has to empty the table beforehand.
    EXPECT_EQ(helper()->fetchData(table.get()), table.get());
    ASSERT_EQ(table->numberOfRows(), 4);
    EXPECT_EQ(table->toString(),
              "table: item; number of rows: 4\ninfo\n"
              "\t1\t'apple'\n\t2\t'pear'\n\t1\t'apple'\n\t2\t'pear'\n");
    for (int r = 0; r < 4; ++r) {
        // Pointers are compared, not values: the cell at row r and column 1 is the same object
        // whether reached through the row or through the column.
        EXPECT_EQ(table->rowAt(r)->cellAt(1), table->columnAt(1)->cellAt(r));
    }
}

TEST_F(Sqlite3HelperTest, FetchOfAColumnTheDatabaseLacksChangesNothing) {
    openItems("INSERT INTO item VALUES (1, 'apple');");
    auto table = makeItemTable();
    // The database has no such column, so the SELECT fails to compile.
    table->setColumnNames("id", "name", "colour", nullptr);
    sqltest::LogCapture log;
    // The table comes back on failure as well, so the return value does not tell the two apart.
    // The log does: the query line appears, but neither "ok select query" nor "finish select
    // query" follows.
    EXPECT_EQ(helper()->fetchData(table.get()), table.get());
    EXPECT_EQ(table->numberOfRows(), 0);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"query = SELECT id, name, colour FROM item"}));
}

TEST_F(Sqlite3HelperTest, FetchReadsEachKindNullsAndTheNearestFloat) {
    // The third row tests values whose type differs from the column's. SQLite converts them while
    // storing: 42 in the TEXT column becomes '42', '17' in the INT column becomes 17, and '2.5' in
    // the REAL column becomes 2.5.
    ship("kinds.db",
         "CREATE TABLE v(t TEXT, i INT, r REAL, b INT, n INT);"
         "INSERT INTO v VALUES (NULL, NULL, NULL, NULL, 7);"
         "INSERT INTO v VALUES ('x', 42, 0.1, 2, 8);"
         "INSERT INTO v VALUES (42, '17', '2.5', 0, 9);");
    helper()->openConnection("kinds.db");
    SqlObject table("v");
    table.setColumnNames("t", "i", "r", "b", "n", nullptr);
    // The -1 closes the list after four types, so the fifth column gets its type from the next
    // line instead.
    table.setColumnTypes(SqlTypeText, SqlTypeInteger, SqlTypeReal, SqlTypeBoolean, -1);
    table.columnAt(4)->setType(static_cast<SqlType>(4));  // no kind: the cell keeps its defaults
    helper()->fetchData(&table);
    ASSERT_EQ(table.numberOfRows(), 3);

    // A fetched cell has only the member for its column's type filled. The text 42 leaves the
    // integer at 0, and a NULL leaves the text empty.
    const std::vector<std::string> expected = {
        "cell: text(), int(0), real(0.000000), bool(0)",
        "cell: text(x), int(0), real(0.000000), bool(0)",
        "cell: text(42), int(0), real(0.000000), bool(0)",
    };
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(table.rowAt(r)->cellAt(0)->toString(), expected[static_cast<size_t>(r)]);
        EXPECT_EQ(table.rowAt(r)->cellAt(4)->toString(),
                  "cell: text(), int(0), real(0.000000), bool(0)");
    }
    EXPECT_EQ(table.rowAt(0)->cellAt(1)->getIntegerValue(), 0);
    EXPECT_EQ(table.rowAt(0)->cellAt(2)->getRealValue(), 0.0f);
    EXPECT_FALSE(table.rowAt(0)->cellAt(3)->getBooleanValue());
    EXPECT_EQ(table.rowAt(1)->cellAt(1)->getIntegerValue(), 42);
    EXPECT_EQ(table.rowAt(1)->cellAt(2)->getRealValue(), 0.1f);  // exactly the float nearest 0.1
    // The stored value is 2, so a boolean is true for more than just 1; the 0 in the next row
    // gives false.
    EXPECT_TRUE(table.rowAt(1)->cellAt(3)->getBooleanValue());
    EXPECT_EQ(table.rowAt(2)->cellAt(1)->getIntegerValue(), 17);
    EXPECT_EQ(table.rowAt(2)->cellAt(2)->getRealValue(), 2.5f);
    EXPECT_FALSE(table.rowAt(2)->cellAt(3)->getBooleanValue());
}

TEST_F(Sqlite3HelperTest, TextValuesRoundTripExactlyThroughInsertAndFetch) {
    openItems("");
    auto table = makeItemTable();
    // Quotes and pieces of SQL must stay inside their literal, line breaks and multi-byte
    // characters must keep their exact bytes, and the empty text must be stored as a row like the
    // others.
    const std::vector<std::string> texts = {
        "O'Brien",
        "'",
        "x'); DROP TABLE item; --",
        "'; DELETE FROM item; SELECT '",
        "first line\nsecond line\r\nthird",
        "Zoë, Straße, Ελληνικά, 日本語, 😀",
        "",
    };
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_TRUE(
            helper()->insertData(table.get(), itemRow(static_cast<int>(i), texts[i]), true));
    }
    // A null byte would cut the statement short inside its literal: refused, nothing stored.
    EXPECT_FALSE(
        helper()->insertData(table.get(), itemRow(100, std::string("cut\0here", 8)), true));

    // Hexadecimal keeps each text on one output line even if it holds line breaks. The lone quote
    // at index 1 gives "1|27" and the empty text gives "6|". Row 100 is left out, so storing even
    // its first part would show up as an extra line.
    std::string expected;
    for (size_t i = 0; i < texts.size(); ++i) {
        expected += std::to_string(i) + "|" + sqltest::toHex(texts[i]) + "\n";
    }
    EXPECT_EQ(cli(copyPath("game.db"), "SELECT id, hex(name) FROM item ORDER BY id"), expected);

    helper()->fetchData(table.get());
    ASSERT_EQ(table->numberOfRows(), static_cast<int>(texts.size()));
    for (int r = 0; r < table->numberOfRows(); ++r) {
        // The SELECT has no ORDER BY, so rows are matched by their id and not by position. The two
        // ASSERTs keep a wrong id from indexing outside `texts`.
        const int id = table->rowAt(r)->cellAt(0)->getIntegerValue();
        ASSERT_GE(id, 0);
        ASSERT_LT(id, static_cast<int>(texts.size()));
        EXPECT_EQ(table->rowAt(r)->cellAt(1)->getTextValue(), texts[static_cast<size_t>(id)]);
    }
}

TEST_F(Sqlite3HelperTest, DeleteDataRemovesMatchingRowsOnlyWhenTheDatabaseAgrees) {
    openItems("INSERT INTO item VALUES (1, 'apple'); INSERT INTO item VALUES (2, 'pear');");
    auto table = makeItemTable();
    helper()->fetchData(table.get());
    const int before = CountedCell::alive();
    {
        sqltest::LogCapture log;
        // Only the id cell of the probe counts, because the statement names the id field alone;
        // the second cell merely fills the name's place. On success the probe is deleted along
        // with the matching row in the table, so it has to come from new.
        EXPECT_TRUE(helper()->deleteData(table.get(),
                                         new SqlRow(new CountedCell(1), new SqlCell(0), nullptr)));
        EXPECT_EQ(log.count("deleteQuery = DELETE FROM item WHERE id = 1"), 1);
        EXPECT_EQ(CountedCell::alive(), before);  // the probe was consumed
        EXPECT_EQ(table->toString(), "table: item; number of rows: 1\ninfo\n\t2\t'pear'\n");
    }
    {
        // Without id fields the statement is refused: the table and the probe stay.
        table->setIdFieldIndexes(std::vector<int>{});
        SqlRow probe(new CountedCell(2), new SqlCell(0), nullptr);
        sqltest::LogCapture log;
        // The probe can be on the stack here because this call has to fail, and a failed
        // deleteData leaves the probe to its owner.
        EXPECT_FALSE(helper()->deleteData(table.get(), &probe));
        // Nothing follows WHERE, which is a syntax error. That keeps a delete without keys from
        // emptying the whole table.
        EXPECT_EQ(log.lines(), (std::vector<std::string>{"deleteQuery = DELETE FROM item WHERE ",
                                                         "erorr running query"}));
        EXPECT_EQ(CountedCell::alive(), before + 1);
        EXPECT_EQ(table->numberOfRows(), 1);
    }
    EXPECT_EQ(cli(copyPath("game.db"), "SELECT id, name FROM item"), "2|pear\n");
}

TEST(Sqlite3HelperSingleton, IsOneInstanceWithAPlainConnectedMarker) {
    Sqlite3Helper* helper = Sqlite3Helper::getInstance();
    EXPECT_EQ(helper, Sqlite3Helper::getInstance());
    // No database is opened in this test, so the marker is independent of the connection: true
    // does not mean that getSqlite3() has a handle.
    helper->setConnected(true);
    EXPECT_TRUE(helper->isConnected());
    helper->setConnected(false);
    EXPECT_FALSE(helper->isConnected());
    helper->closeConnection();
    helper->closeConnection();  // a second close does nothing
    EXPECT_EQ(helper->getSqlite3(), nullptr);
}

namespace {

struct BrokenCase {
    // Also becomes the test's name, so it has to stay unique once other characters have turned
    // into underscores.
    const char* what;
    std::string fileName;
    std::string shippedBytes;  // empty: nothing shipped
    std::string copyBytes;     // empty: no copy in the writable directory
    bool open;                 // whether openConnection is called at all
    // Clears the writable path that SetUp has set, before the connection is opened.
    bool unsetWritable;
    // False for damaged files as well: SQLite reads a file's contents only when the first
    // statement needs them, so opening succeeds and the failure comes later.
    bool expectOpenFailureLine;
};

// Inherits the fixture's folders and resets, and adds GetParam() for the case at hand.
class Sqlite3HelperBrokenTest : public Sqlite3HelperTest,
                                public ::testing::WithParamInterface<BrokenCase> {};

// The explicit length of 25 covers the 22 letters and spaces plus the null and the two bytes after
// it; without it the text would end at the null. With the filling this makes 4121 bytes that do
// not start with SQLite's header.
const std::string kGarbage =
    std::string("this is not a database\0\x01\x02", 25) + std::string(4096, '\xA5');

}  // namespace

TEST_P(Sqlite3HelperBrokenTest, EveryOperationReportsFailureAndNothingCrashes) {
    const BrokenCase& c = GetParam();
    if (!c.shippedBytes.empty()) {
        m_resources.write("common/" + c.fileName, c.shippedBytes);
    }
    if (!c.copyBytes.empty()) {
        m_data.write(c.fileName, c.copyBytes);
    }
    if (c.unsetWritable) {
        engine::FileUtils::getInstance()->setWritablePath("");
    }
    sqltest::LogCapture log;
    if (c.open) {
        helper()->openConnection(c.fileName);
    }
    EXPECT_EQ(log.count("cannot open connection!"), c.expectOpenFailureLine ? 1 : 0);

    const int before = CountedCell::alive();
    auto table = makeItemTable();
    // Added in memory only. The count of 1 further down shows that the failed delete took no row
    // away and the failed fetch added none.
    table->addRow(itemRow(1, "apple"));
    // Drops the lines logged while opening, so the counts below cover only the six operations.
    log.clear();

    EXPECT_FALSE(helper()->executeUpdate(kItemSchema));
    EXPECT_EQ(helper()->createTableData(makeItemTable().release()), nullptr);
    EXPECT_FALSE(helper()->insertData(table.get(), itemRow(2, "pear"), true));
    // The row belongs to the table, so the flag is false; with true it would be deleted while the
    // table still held it.
    EXPECT_FALSE(helper()->updateData(table.get(), table->rowAt(0), false));
    SqlRow probe(new CountedCell(1), new SqlCell(0), nullptr);
    EXPECT_FALSE(helper()->deleteData(table.get(), &probe));
    EXPECT_EQ(helper()->fetchData(table.get()), table.get());

    EXPECT_EQ(table->numberOfRows(), 1);
    EXPECT_EQ(CountedCell::alive(), before + 1);  // the probe is still ours
    // Five of the six operations log this line. fetchData logs its query and then stops without
    // it.
    EXPECT_EQ(log.count("erorr running query"), 5);
    EXPECT_EQ(log.count("ok running query"), 0);
    EXPECT_EQ(log.count("query = SELECT id, name FROM item"), 1);
    EXPECT_EQ(log.count("finish select query"), 0);

    // A damaged copy is left as it was for someone to look at, never replaced or cleared.
    if (!c.copyBytes.empty()) {
        EXPECT_EQ(sqltest::readFile(m_data.file(c.fileName)), c.copyBytes);
    }
    if (c.unsetWritable) {
        // With an empty writable path, the path of the copy would be the bare file name, which the
        // system resolves against the current folder.
        EXPECT_FALSE(std::filesystem::exists(c.fileName))
            << "written relative to the current folder";
    }
}

// The first case has no connection at all. The two damaged files open and then fail at their first
// statement. In the last two no file can be made, because the parent folder is missing or no
// writable directory is set, so those two expect the failure line from openConnection.
INSTANTIATE_TEST_SUITE_P(
    Sqlite3Helper, Sqlite3HelperBrokenTest,
    ::testing::Values(BrokenCase{"never opened", "game.db", "", "", false, false, false},
                      BrokenCase{"damaged copy", "game.db", "", kGarbage, true, false, false},
                      BrokenCase{"damaged shipped file", "game.db", kGarbage, "", true, false,
                                 false},
                      BrokenCase{"folder of the copy missing", "no/such/folder/game.db", "", "",
                                 true, false, true},
                      BrokenCase{"no writable directory", "brimble-sql-unwritable-check.db", "", "",
                                 true, true, true}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) {
        // Test names may hold only letters, digits and underscores, so "damaged copy" becomes
        // "damaged_copy". The cast is needed because isalnum is undefined for negative values,
        // which a plain char can have.
        std::string name;
        for (const char* p = info.param.what; *p; ++p) {
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        }
        return name;
    });

TEST_F(Sqlite3HelperTest, AKeyNamingNoColumnIsRefusedByTheDatabase) {
    openItems("INSERT INTO item VALUES (1, 'apple');");
    sqltest::LogCapture log;
    auto keyless = std::make_unique<SqlObject>("other");
    keyless->setColumnNames("a", nullptr);
    // The -1 ends the list, so the one key is index 4 in a table whose only column has index 0.
    keyless->setIdFieldIndexes(4, -1);
    // Ownership passes with release(): the failed creation deletes the table, so nothing is left
    // to free here.
    EXPECT_EQ(helper()->createTableData(keyless.release()), nullptr);
    EXPECT_EQ(log.count("erorr running query"), 1);

    auto table = makeItemTable();
    table->setIdFieldIndexes(std::vector<int>{5});
    SqlRow probe(new SqlCell(1), new SqlCell(0), nullptr);
    EXPECT_FALSE(helper()->deleteData(table.get(), &probe));
    // The probe carries id 1, the id of the stored row. That row survives because key index 5
    // matches neither of the two columns.
    EXPECT_EQ(cli(copyPath("game.db"), "SELECT count(*) FROM item"), "1\n");
}

TEST_F(Sqlite3HelperTest, NullTablesFailSafely) {
    openItems("");
    // Gathers the assertion messages raised by the null tables, so they can be compared at the
    // end.
    testsupport::AssertRecorder asserts;
    const int before = CountedCell::alive();
    EXPECT_EQ(helper()->fetchData(nullptr), nullptr);
    EXPECT_EQ(helper()->createTableData(nullptr), nullptr);
    // The row is consumed even without a table, since the flag is true.
    EXPECT_FALSE(helper()->insertData(nullptr, new SqlRow(new CountedCell(1), nullptr), true));
    SqlRow kept(new CountedCell(2), nullptr);
    EXPECT_FALSE(helper()->updateData(nullptr, &kept, false));
    EXPECT_FALSE(helper()->deleteData(nullptr, &kept));
    // The one cell left is that of `kept`: the row given to insertData was deleted, while the
    // failed update and delete left theirs alone.
    EXPECT_EQ(CountedCell::alive(), before + 1);
    // One message for each call, in the order of the calls above.
    EXPECT_EQ(asserts.messages(),
              testsupport::AssertRecorder::whereChecked({
                  "Sqlite3Helper::fetchData: pass the table to fill, not null",
                  "Sqlite3Helper::createTableData: pass the table to create, not null",
                  "Sqlite3Helper::insertData: pass the table the row belongs to, not null",
                  "Sqlite3Helper::updateData: pass the table the row belongs to, not null",
                  "Sqlite3Helper::deleteData: pass the table the row belongs to, not null",
              }));
}
