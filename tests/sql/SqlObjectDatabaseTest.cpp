// The table object's SQL text run against real SQLite files with the C interface, and read
// back with the sqlite3 command-line tool as an outside check.
#include "SqlTestSupport.h"
#include "sql/ItemTable.h"
#include "sql/SqlCell.h"
#include "sql/SqlColumn.h"
#include "sql/SqlObject.h"
#include "sql/SqlRow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using sqltest::makeItemTable;

std::string cli(const std::string& database, const std::string& sql) {
    const sqltest::CliResult result = sqltest::runSqliteCli(database, sql);
    EXPECT_EQ(result.exitCode, 0) << sql << "\n" << result.output;
    return result.output;
}

// Values that a naive quoting would let out of their literal, or that a careless copy
// would bend: quotes, statement separators, comments, line breaks and letters beyond ASCII.
const std::vector<std::string>& trickyTexts() {
    static const std::vector<std::string> texts = {
        "O'Brien",
        "'",
        "''",
        "x'); DROP TABLE item; --",
        "'; DELETE FROM item; SELECT '",
        "a' OR '1'='1",
        "-- not a comment",
        "/* not a comment either",
        "first line\nsecond line\r\nthird",
        "tab\tand \"double\" quotes and a backslash \\",
        "100% sure %s %n",
        "Zoë, Straße, Ελληνικά, 日本語, 😀",
        "",
    };
    return texts;
}

}  // namespace

TEST(SqlObjectDatabase, WorkedExampleTextsRunAndTheToolReadsWhatTheyWrote) {
    sqltest::TempDir dir;
    const std::string db = dir.file("game.db");
    auto table = makeItemTable();
    table->addRow(new SqlRow(new SqlCell(1), new SqlCell(std::string("apple")), nullptr));
    SqlRow* row = table->rowAt(0);

    ASSERT_TRUE(sqltest::execDirect(db, table->toCreateTableQuery()));
    EXPECT_EQ(cli(db, "SELECT name, type, pk FROM pragma_table_info('item') ORDER BY cid"),
              "id|INT|1\nname|TEXT|0\n");

    ASSERT_TRUE(sqltest::execDirect(db, table->toInsertQuery(row)));
    EXPECT_EQ(cli(db, "SELECT id, typeof(id), name, typeof(name) FROM item"),
              "1|integer|apple|text\n");
    // The select text is valid SQL that reads the same row.
    EXPECT_EQ(cli(db, table->toSelectQuery()), "1|apple\n");
    // The create text may run again without harm.
    EXPECT_TRUE(sqltest::execDirect(db, table->toCreateTableQuery()));

    row->cellAt(1)->setTextValue("pear");
    ASSERT_TRUE(sqltest::execDirect(db, table->toUpdateQuery(row)));
    EXPECT_EQ(cli(db, "SELECT id, name FROM item"), "1|pear\n");

    ASSERT_TRUE(sqltest::execDirect(db, table->toDeleteQuery(row)));
    EXPECT_EQ(cli(db, "SELECT count(*) FROM item"), "0\n");

    // Without a key, update and delete texts are incomplete and the database refuses them.
    ASSERT_TRUE(sqltest::execDirect(db, table->toInsertQuery(row)));
    table->setIdFieldIndexes(std::vector<int>{});
    EXPECT_FALSE(sqltest::execDirect(db, table->toUpdateQuery(row)));
    EXPECT_FALSE(sqltest::execDirect(db, table->toDeleteQuery(row)));
    EXPECT_EQ(cli(db, "SELECT id, name FROM item"), "1|pear\n");
}

TEST(SqlObjectDatabase, EveryKindIsStoredAsItsSqlType) {
    sqltest::TempDir dir;
    const std::string db = dir.file("kinds.db");
    SqlObject table("score");
    table.setColumnNames("player", "level", "ratio", "won", nullptr);
    table.setColumnTypes(SqlTypeText, SqlTypeInteger, SqlTypeReal, SqlTypeBoolean, -1);
    table.setIdFieldIndexes(0, 1, -1);
    table.addRow(new SqlRow(new SqlCell(std::string("ann")), new SqlCell(-3), new SqlCell(0.1f),
                            new SqlCell(true), nullptr));

    ASSERT_TRUE(sqltest::execDirect(db, table.toCreateTableQuery()));
    ASSERT_TRUE(sqltest::execDirect(db, table.toInsertQuery(table.rowAt(0))));
    EXPECT_EQ(cli(db, "SELECT quote(player), quote(level), quote(ratio), quote(won) FROM score"),
              "'ann'|-3|0.1|1\n");
    EXPECT_EQ(cli(db, "SELECT group_concat(name) FROM pragma_table_info('score') WHERE pk > 0"),
              "player,level\n");
    // The compound key refuses a second row with the same player and level.
    EXPECT_FALSE(sqltest::execDirect(db, table.toInsertQuery(table.rowAt(0))));
}

TEST(SqlObjectDatabase, TextValuesCannotChangeWhatAStatementDoes) {
    sqltest::TempDir dir;
    const std::string db = dir.file("texts.db");
    auto table = makeItemTable();
    ASSERT_TRUE(sqltest::execDirect(db, table->toCreateTableQuery()));

    const std::vector<std::string>& texts = trickyTexts();
    for (size_t i = 0; i < texts.size(); ++i) {
        SqlRow row(new SqlCell(static_cast<int>(i)), new SqlCell(texts[i]), nullptr);
        EXPECT_TRUE(sqltest::execDirect(db, table->toInsertQuery(&row))) << texts[i];
    }
    std::string expected;
    for (size_t i = 0; i < texts.size(); ++i) {
        expected += std::to_string(i) + "|" + sqltest::toHex(texts[i]) + "\n";
    }
    EXPECT_EQ(cli(db, "SELECT id, hex(name) FROM item ORDER BY id"), expected);

    // Keyed on the text, a delete takes exactly the row that holds it and no other.
    table->setIdFieldIndexes(std::vector<int>{1});
    SqlRow probe(new SqlCell(0), new SqlCell(std::string("a' OR '1'='1")), nullptr);
    ASSERT_TRUE(sqltest::execDirect(db, table->toDeleteQuery(&probe)));
    EXPECT_EQ(cli(db, "SELECT count(*) FROM item"), std::to_string(texts.size() - 1) + "\n");

    SqlRow rename(new SqlCell(99), new SqlCell(std::string("x'); DROP TABLE item; --")), nullptr);
    ASSERT_TRUE(sqltest::execDirect(db, table->toUpdateQuery(&rename)));
    EXPECT_EQ(cli(db, "SELECT id FROM item WHERE name = 'x''); DROP TABLE item; --'"), "99\n");
    EXPECT_EQ(cli(db, "SELECT count(*) FROM item"), std::to_string(texts.size() - 1) + "\n");
}
