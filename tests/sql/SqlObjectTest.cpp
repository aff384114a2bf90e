/*
 * Checks the table object, which builds SQL text and keeps a grid whose cells can be reached both
 * by row and by column. Columns give names and kinds, rows give values, and the id field indexes
 * choose the key used by the create, update and delete texts and by removeRow(). A row handed to
 * the table belongs to it, and its cells are deleted with it. Several tests therefore compare
 * CountedCell::alive() with a count taken at the start, which shows a lost cell as well as one
 * deleted too early.
 */
#include "sql/SqlObject.h"

#include "CountedCell.h"
#include "SqlTestSupport.h"
#include "sql/ItemTable.h"
#include "sql/SqlCell.h"
#include "sql/SqlColumn.h"
#include "sql/SqlRow.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using sqltest::itemRow;
using sqltest::makeItemTable;

}  // namespace

TEST(SqlObject, WorkedExampleBuildsTheseTextsExactly) {
    auto table = makeItemTable();
    table->addRow(itemRow(1, "apple"));
    // The table owns the row from here on; this pointer is good only while the row stays in the
    // table.
    SqlRow* row = table->rowAt(0);

    EXPECT_EQ(
        table->toCreateTableQuery(),
        "CREATE TABLE IF NOT EXISTS item(\n\tid\tINT,\n\tname\tTEXT,\n\tPRIMARY KEY(id)\n\n);");
    EXPECT_EQ(table->toSelectQuery(), "SELECT id, name FROM item");
    EXPECT_EQ(table->toInsertQuery(row), "INSERT INTO item(id, name) VALUES (1, 'apple')");
    // The key column stands in the SET list too. Both places read the same row, so this text can't
    // give a stored row a new id: it looks for the id it is about to write.
    EXPECT_EQ(table->toUpdateQuery(row), "UPDATE item SET id = 1, name = 'apple' WHERE id = 1");
    EXPECT_EQ(table->toDeleteQuery(row), "DELETE FROM item WHERE id = 1");
    EXPECT_EQ(table->toString(), "table: item; number of rows: 1\ninfo\n\t1\t'apple'\n");

    // An empty vector takes the key away. The create text then loses the PRIMARY KEY line, the
    // comma before it and one of the two line breaks before the closing bracket.
    table->setIdFieldIndexes(std::vector<int>{});
    EXPECT_EQ(table->toCreateTableQuery(),
              "CREATE TABLE IF NOT EXISTS item(\n\tid\tINT,\n\tname\tTEXT\n);");
    // Without a key the row selection is empty; the database rejects such text.
    EXPECT_EQ(table->toUpdateQuery(row), "UPDATE item SET id = 1, name = 'apple' WHERE ");
    EXPECT_EQ(table->toDeleteQuery(row), "DELETE FROM item WHERE ");
}

TEST(SqlObject, BuildersHandleEveryKindAndCompoundKeys) {
    SqlObject table("score");
    table.setColumnNames("player", "level", "ratio", "won", nullptr);
    // The list of numbers ends at -1 and the list of names at nullptr; neither end mark is stored.
    table.setColumnTypes(SqlTypeText, SqlTypeInteger, SqlTypeReal, SqlTypeBoolean, -1);
    // The key follows the order of this list, not that of the columns: 1, 0 gives PRIMARY
    // KEY(level, player), and the WHERE conditions come in the same order.
    table.setIdFieldIndexes(1, 0, -1);
    SqlRow* row = new SqlRow(new SqlCell(std::string("O'Brien")), new SqlCell(3), new SqlCell(0.1f),
                             new SqlCell(true), nullptr);
    table.addRow(row);

    EXPECT_EQ(table.toCreateTableQuery(),
              "CREATE TABLE IF NOT EXISTS score(\n\tplayer\tTEXT,\n\tlevel\tINT,\n\tratio\tREAL,\n"
              "\twon\tINT,\n\tPRIMARY KEY(level, player)\n\n);");
    // Only the text value is quoted, with its inner quote doubled. Reals are written with six
    // decimals, so 0.1f becomes 0.100000, and true becomes 1.
    EXPECT_EQ(table.toInsertQuery(row),
              "INSERT INTO score(player, level, ratio, won) VALUES ('O''Brien', 3, 0.100000, 1)");
    EXPECT_EQ(table.toUpdateQuery(row),
              "UPDATE score SET player = 'O''Brien', level = 3, ratio = 0.100000, won = 1 "
              "WHERE level = 3 AND player = 'O''Brien'");
    EXPECT_EQ(table.toDeleteQuery(row),
              "DELETE FROM score WHERE level = 3 AND player = 'O''Brien'");
    EXPECT_EQ(table.toString(),
              "table: score; number of rows: 1\ninfo\n\t'O''Brien'\t3\t0.100000\t1\n");
}

TEST(SqlObject, CellLiteralsFollowTheColumnKind) {
    struct Case {
        // A plain int, so that the list can also hold 4 and 0, which are cast to the enum below.
        int kind;
        std::function<SqlCell*()> make;
        std::string literal;
    };
    // Text is wrapped in quotes after each inner quote is doubled, so a lone quote gives four: two
    // for itself and two around it. A pair that is already there is not taken as escaped, so a''b
    // comes out with four quotes in the middle. The lowest int is written as a subtraction because
    // 2147483648 doesn't fit a 32-bit int, and its negation would have a wider type. Kinds 4 and 0
    // give an empty string whatever the cell holds.
    const std::vector<Case> cases = {
        {SqlTypeText, [] { return new SqlCell(std::string("apple")); }, "'apple'"},
        {SqlTypeText, [] { return new SqlCell(std::string()); }, "''"},
        {SqlTypeText, [] { return new SqlCell(std::string("'")); }, "''''"},
        {SqlTypeText, [] { return new SqlCell(std::string("a''b")); }, "'a''''b'"},
        {SqlTypeText, [] { return new SqlCell(std::string("x'); DROP TABLE item; --")); },
         "'x''); DROP TABLE item; --'"},
        {SqlTypeInteger, [] { return new SqlCell(-2147483647 - 1); }, "-2147483648"},
        {SqlTypeReal, [] { return new SqlCell(1.5f); }, "1.500000"},
        {SqlTypeReal, [] { return new SqlCell(-0.25f); }, "-0.250000"},
        {SqlTypeBoolean, [] { return new SqlCell(true); }, "1"},
        {SqlTypeBoolean, [] { return new SqlCell(false); }, "0"},
        {4, [] { return new SqlCell(5); }, ""},
        {0, [] { return new SqlCell(std::string("x")); }, ""},
    };
    SqlObject table("t");
    for (const Case& c : cases) {
        SqlColumn column;
        column.setType(static_cast<SqlType>(c.kind));
        std::unique_ptr<SqlCell> cell(c.make());
        // The table has no columns of its own here: the kind comes from the column passed in.
        EXPECT_EQ(table.getCellValueStr(&column, cell.get()), c.literal) << "kind " << c.kind;
    }
}

TEST(SqlObject, ColumnsMadeByNamesAndTypesGetIndexesAndKinds) {
    SqlObject table("t");
    table.setColumnNames("a", "b", nullptr);
    ASSERT_EQ(table.numberOfColumns(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(table.columnAt(i)->getIndex(), i);
        EXPECT_EQ(table.columnAt(i)->getType(), SqlTypeText);
    }
    EXPECT_EQ(table.columnAt(0)->getName(), "a");
    EXPECT_EQ(table.numberOfRows(), 0);

    // Both columns exist already, so they are given new types and none is added. Compare the call
    // below, which lists three types for two columns.
    table.setColumnTypes(SqlTypeInteger, SqlTypeBoolean, -1);
    EXPECT_EQ(table.columnAt(0)->getType(), SqlTypeInteger);
    EXPECT_EQ(table.columnAt(1)->getType(), SqlTypeBoolean);
    EXPECT_EQ(table.toCreateTableQuery(), "CREATE TABLE IF NOT EXISTS t(\n\ta\tINT,\n\tb\tINT\n);");

    // A number that is no kind still makes the missing column, which stays text.
    table.setColumnTypes(SqlTypeReal, SqlTypeReal, 4, -1);
    ASSERT_EQ(table.numberOfColumns(), 3);
    EXPECT_EQ(table.columnAt(2)->getType(), SqlTypeText);
    EXPECT_EQ(table.columnAt(2)->getIndex(), 2);

    // Renaming from position 0 leaves later columns' names alone.
    table.setColumnNames("x", nullptr);
    EXPECT_EQ(table.columnAt(0)->getName(), "x");
    EXPECT_EQ(table.columnAt(1)->getName(), "b");

    // An index outside the table gives null here, unlike SqlColumn::cellAt(), which throws, so
    // callers must test the result.
    EXPECT_EQ(table.columnAt(-1), nullptr);
    EXPECT_EQ(table.columnAt(3), nullptr);
    EXPECT_EQ(table.columnByName("b"), table.columnAt(1));
    // Names are matched with their case.
    EXPECT_EQ(table.columnByName("B"), nullptr);
}

TEST(SqlObject, IdFieldListsAppendUntilReplaced) {
    SqlObject table("t");
    table.setColumnNames("k", "v", nullptr);
    table.setIdFieldIndexes(0, -1);
    // The repeated index is kept, not merged, and shows up in the create text as PRIMARY KEY(k,
    // k). Code that sets the key a second time should use the vector overload.
    table.setIdFieldIndexes(0, -1);
    EXPECT_EQ(table.getIdFieldIndexes(), (std::vector<int>{0, 0}));
    EXPECT_EQ(table.toCreateTableQuery(),
              "CREATE TABLE IF NOT EXISTS t(\n\tk\tTEXT,\n\tv\tTEXT,\n\tPRIMARY KEY(k, k)\n\n);");

    table.setIdFieldNames("k", nullptr);
    table.setIdFieldNames("v", "k", nullptr);
    EXPECT_EQ(table.getIdFieldNames(), (std::vector<std::string>{"k", "v", "k"}));

    // The vector overloads replace what the calls above gathered: the indexes go from 0, 0 to 1
    // alone, and the names from k, v, k to v alone.
    table.setIdFieldIndexes(std::vector<int>{1});
    table.setIdFieldNames(std::vector<std::string>{"v"});
    EXPECT_EQ(table.getIdFieldIndexes(), (std::vector<int>{1}));
    EXPECT_EQ(table.getIdFieldNames(), (std::vector<std::string>{"v"}));
}

TEST(SqlObject, AddRowSharesCellsWithColumnsAndClearDataDeletesThem) {
    const int before = CountedCell::alive();
    SqlObject table("t");
    table.setColumnNames("a", "b", nullptr);
    EXPECT_EQ(table.toString(), "table: t; number of rows: 0\ninfo\n");

    auto* a = new CountedCell(1);
    auto* b = new CountedCell(2);
    // Until addRow() is called, the row and its cells belong to the caller, who would have to
    // delete them.
    SqlRow* row = table.newRow();
    EXPECT_EQ(table.rowAt(0), nullptr);  // newRow does not add
    row->addCells(a, b, nullptr);
    table.addRow(row);

    EXPECT_EQ(table.numberOfRows(), 1);
    EXPECT_EQ(table.rowAt(0), row);
    // A cell's position in the row decides its column, and both sides hold the same pointer, not a
    // copy.
    EXPECT_EQ(table.columnAt(0)->cellAt(0), a);
    EXPECT_EQ(table.columnAt(1)->cellAt(0), b);
    EXPECT_EQ(CountedCell::alive(), before + 2);

    // This deletes the rows with their cells, so row, a and b must not be used afterwards. The
    // columns stay, with their names but without entries.
    table.clearData();
    EXPECT_EQ(table.numberOfRows(), 0);
    EXPECT_EQ(table.rowAt(0), nullptr);
    EXPECT_EQ(CountedCell::alive(), before);
    EXPECT_EQ(table.numberOfColumns(), 2);
    EXPECT_EQ(table.columnAt(1)->getName(), "b");
}

TEST(SqlObject, TableWithoutColumnsHasNoRows) {
    SqlObject table("empty");
    EXPECT_EQ(table.numberOfRows(), 0);
    // The heading and the info line are printed even when there is nothing to list.
    EXPECT_EQ(table.toString(), "table: empty; number of rows: 0\ninfo\n");
}

TEST(SqlObject, AddColumnPutsItsCellsIntoTheRows) {
    SqlObject table("t");
    auto* ids = new SqlColumn();
    ids->setName("id");
    ids->setType(SqlTypeInteger);
    for (int i = 1; i <= 3; ++i) {
        // No row owns these cells yet. They get their owner when the table receives the column and
        // places them in its rows.
        ids->addCell(new SqlCell(i));
    }
    auto* names = new SqlColumn();
    names->setName("name");
    for (const char* name : {"a", "b", "c"}) {
        names->addCell(new SqlCell(std::string(name)));
    }
    // The first column makes three rows of one cell; the second adds its cells to those same rows,
    // which is why each row ends with two.
    table.addColumns({ids, names});

    EXPECT_EQ(names->getIndex(), 1);
    ASSERT_EQ(table.numberOfRows(), 3);
    for (int r = 0; r < 3; ++r) {
        ASSERT_NE(table.rowAt(r), nullptr);
        EXPECT_EQ(table.rowAt(r)->numberOfCells(), 2);
        EXPECT_EQ(table.rowAt(r)->cellAt(0), ids->cellAt(r));
        EXPECT_EQ(table.rowAt(r)->cellAt(1), names->cellAt(r));
    }
    EXPECT_EQ(table.toString(),
              "table: t; number of rows: 3\ninfo\n\t1\t'a'\n\t2\t'b'\n\t3\t'c'\n");
}

TEST(SqlObject, ALongerLaterColumnFillsTheNewRowsSoTheGridHolds) {
    const int before = CountedCell::alive();
    {
        SqlObject table("t");
        auto* first = new SqlColumn();
        first->setType(SqlTypeInteger);
        first->addCell(new CountedCell(1));
        auto* second = new SqlColumn();
        second->setType(SqlTypeInteger);
        second->addCell(new CountedCell(10));
        second->addCell(new CountedCell(20));
        // The first column makes row 0 only, so the second, with two cells, needs a row 1. That
        // row gets a filler cell for the first column, which is listed in that column as well.
        // Without it, the 20 would stand at position 0 of row 1 and be read as a value of the
        // first column.
        table.addColumns({first, second});

        ASSERT_EQ(table.numberOfRows(), 2);
        SqlRow* added = table.rowAt(1);
        ASSERT_EQ(added->numberOfCells(), 2);
        EXPECT_EQ(added->cellAt(0), first->cellAt(1));
        EXPECT_EQ(added->cellAt(1), second->cellAt(1));
        // The filler cell prints as 0 in the second line, the default of an integer cell.
        EXPECT_EQ(table.toString(), "table: t; number of rows: 2\ninfo\n\t1\t10\n\t0\t20\n");
    }
    EXPECT_EQ(CountedCell::alive(), before);
}

TEST(SqlObject, RemoveRowTakesOutEveryStoredRowWithTheProbesIds) {
    sqltest::LogCapture log;
    const int before = CountedCell::alive();
    auto table = makeItemTable();
    table->addRow(itemRow(1, "apple"));
    // The two matching rows stand next to each other, so a loop that moved on after taking one out
    // would skip the second.
    table->addRow(new SqlRow(new CountedCell(2), new CountedCell(0), nullptr));
    table->addRow(new SqlRow(new CountedCell(2), new CountedCell(0), nullptr));
    table->addRow(itemRow(3, "pear"));
    EXPECT_EQ(CountedCell::alive(), before + 4);

    auto* probe = new CountedCell(2);
    // Only the id is compared, as it is the table's only key field; the probe's second cell just
    // fills its place. The call takes over the probe, so it must not be used afterwards.
    table->removeRow(new SqlRow(probe, new CountedCell(0), nullptr));

    // Six counted cells are gone: two in each of the two matching rows and two in the probe.
    EXPECT_EQ(CountedCell::alive(), before);  // both matches and the probe were deleted
    ASSERT_EQ(table->numberOfRows(), 2);
    EXPECT_EQ(table->toString(),
              "table: item; number of rows: 2\ninfo\n\t1\t'apple'\n\t3\t'pear'\n");
    // The columns must drop their entries along with the rows, or they would keep pointers to
    // deleted cells.
    EXPECT_EQ(table->columnAt(1)->numberOfCells(), 2);
    // There is one comparison line for each stored row, in row order, with the stored id first and
    // the probe's second.
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"size before: 4", "value1 = 1, value2 = 2",
                                        "value1 = 2, value2 = 2", "value1 = 2, value2 = 2",
                                        "value1 = 3, value2 = 2", "size after: 2"}));
}

TEST(SqlObject, RemoveRowWithoutAMatchKeepsEveryRowButConsumesTheProbe) {
    struct Case {
        const char* what;
        std::vector<int> idIndexes;
        int probeId;
        std::string probeName;
    };
    // A row matches only if all key fields agree: in the second case id 1 is equal, but "Apple"
    // and "apple" are not. In the third case the values are the same as those of a stored row, yet
    // an empty key matches no row rather than every row.
    const std::vector<Case> cases = {
        {"other id", {0}, 9, "apple"},
        {"second key field differs", {0, 1}, 1, "Apple"},
        {"no id fields", {}, 1, "apple"},
    };
    for (const Case& c : cases) {
        sqltest::LogCapture log;
        const int before = CountedCell::alive();
        auto table = makeItemTable();
        table->setIdFieldIndexes(c.idIndexes);
        table->addRow(itemRow(1, "apple"));
        table->addRow(itemRow(2, "pear"));
        table->removeRow(new SqlRow(new CountedCell(c.probeId), new SqlCell(c.probeName), nullptr));
        // Of all the cells made in this round only the probe's id cell is counted, so an unchanged
        // count means that the probe was deleted although nothing matched.
        EXPECT_EQ(CountedCell::alive(), before) << c.what;
        EXPECT_EQ(table->numberOfRows(), 2) << c.what;
        EXPECT_EQ(log.count("size before: 2"), 1) << c.what;
        EXPECT_EQ(log.count("size after: 2"), 1) << c.what;
    }
}

TEST(SqlObject, AStoredRowAsProbeRemovesItselfOnce) {
    auto table = makeItemTable();
    table->addRow(itemRow(1, "apple"));
    table->addRow(itemRow(2, "pear"));
    // The row is both the match and the probe, so it must be deleted once, not once for each role.
    table->removeRow(table->rowAt(0));
    ASSERT_EQ(table->numberOfRows(), 1);
    EXPECT_EQ(table->rowAt(0)->cellAt(1)->getTextValue(), "pear");

    // Without id fields a stored row matches nothing and must stay the table's.
    table->setIdFieldIndexes(std::vector<int>{});
    table->removeRow(table->rowAt(0));
    ASSERT_EQ(table->numberOfRows(), 1);
    EXPECT_EQ(table->rowAt(0)->cellAt(1)->getTextValue(), "pear");
}

TEST(SqlObject, RealsThatRenderAlikeCountAsTheSameKey) {
    SqlObject table("m");
    table.setColumnNames("x", nullptr);
    table.setColumnTypes(SqlTypeReal, -1);
    table.setIdFieldIndexes(0, -1);
    table.addRow(new SqlRow(new SqlCell(0.1f), nullptr));
    // The two floats differ, but both are written as 0.100000, so the stored row has to go. Reals
    // closer than the sixth decimal can show can't serve as separate keys.
    table.removeRow(new SqlRow(new SqlCell(0.1000001f), nullptr));
    EXPECT_EQ(table.numberOfRows(), 0);
}

TEST(SqlObject, CloneCopiesNamesColumnsAndCellsButNotIdIndexes) {
    auto table = makeItemTable();
    // This sets the names only; the indexes come from makeItemTable(). Both are needed to show
    // that the clone takes one list and leaves the other.
    table->setIdFieldNames("id", nullptr);
    table->addRow(itemRow(1, "apple"));
    table->addRow(itemRow(2, "pear"));

    std::unique_ptr<SqlObject> copy(table->clone());
    EXPECT_EQ(copy->getTableName(), "item");
    EXPECT_EQ(copy->getIdFieldNames(), (std::vector<std::string>{"id"}));
    // The copied id names alone make no key. Set the indexes on a clone before using its update or
    // delete text, whose WHERE part is otherwise empty, or removeRow(), which otherwise finds no
    // match.
    EXPECT_TRUE(copy->getIdFieldIndexes().empty());
    EXPECT_EQ(copy->toCreateTableQuery(),
              "CREATE TABLE IF NOT EXISTS item(\n\tid\tINT,\n\tname\tTEXT\n);");
    EXPECT_EQ(copy->toString(), table->toString());
    ASSERT_NE(copy->rowAt(1), nullptr);
    // The clone has a grid of its own: its row and its column share one new cell, which is not the
    // source's.
    EXPECT_EQ(copy->rowAt(1)->cellAt(1), copy->columnAt(1)->cellAt(1));
    EXPECT_NE(copy->rowAt(1)->cellAt(1), table->rowAt(1)->cellAt(1));

    copy->rowAt(0)->cellAt(1)->setTextValue("plum");
    EXPECT_EQ(table->rowAt(0)->cellAt(1)->getTextValue(), "apple");
}

TEST(SqlObject, BuildersRejectARowThatLacksACell) {
    auto table = makeItemTable();
    // This row is never added to the table, so it stays on the stack and deletes its own cell.
    SqlRow shortRow(new SqlCell(1), nullptr);
    // The delete text reads just the key cells, here the one at position 0, so a row without a
    // name is enough.
    EXPECT_EQ(table->toDeleteQuery(&shortRow), "DELETE FROM item WHERE id = 1");
    // Insert and update need a cell for each column, and the missing one at position 1 ends in an
    // exception instead of a shortened statement.
    EXPECT_THROW(table->toInsertQuery(&shortRow), std::out_of_range);
    EXPECT_THROW(table->toUpdateQuery(&shortRow), std::out_of_range);
    // A null row fails in the same way as a row that lacks a cell, so callers have one kind of
    // exception to handle.
    EXPECT_THROW(table->toInsertQuery(nullptr), std::out_of_range);
    EXPECT_THROW(table->toDeleteQuery(nullptr), std::out_of_range);
}
