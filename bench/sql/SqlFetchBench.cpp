// fetchData against the plain SQLite loop that reads the same rows into vectors, and
// insertData one row at a time as autocommit makes it.
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "sql/SqlCell.h"
#include "sql/SqlObject.h"
#include "sql/SqlRow.h"
#include "sql/Sqlite3Helper.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr int kRows = 100000;

// One database of kRows rows in a temporary folder, made once for the whole run and
// removed at exit.
class BenchDatabase {
public:
    BenchDatabase() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "brimble-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::abort();
        }
        m_folder = pattern;
        engine::setLogSink([](const std::string&) {});  // keep the terminal for the results
        engine::FileUtils::getInstance()->setResourceRoot(m_folder + "/resources");
        engine::FileUtils::getInstance()->setWritablePath(m_folder + "/data");
        Sqlite3Helper::getInstance()->openConnection("bench.db");
        fill();
    }
    ~BenchDatabase() {
        Sqlite3Helper::getInstance()->closeConnection();
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }

    static std::unique_ptr<SqlObject> makeTable(const std::string& name) {
        auto table = std::make_unique<SqlObject>(name);
        table->setColumnNames("id", "name", "score", "active", nullptr);
        table->setColumnTypes(SqlTypeInteger, SqlTypeText, SqlTypeReal, SqlTypeBoolean, -1);
        table->setIdFieldIndexes(0, -1);
        return table;
    }

private:
    void fill() {
        Sqlite3Helper* helper = Sqlite3Helper::getInstance();
        auto table = makeTable("item");
        helper->executeUpdate(table->toCreateTableQuery());
        helper->executeUpdate(makeTable("inserted")->toCreateTableQuery());
        sqlite3* db = helper->getSqlite3();
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO item VALUES (?, ?, ?, ?)", -1, &insert, nullptr);
        for (int i = 0; i < kRows; ++i) {
            const std::string name = "player number " + std::to_string(i);
            sqlite3_bind_int(insert, 1, i);
            sqlite3_bind_text(insert, 2, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(insert, 3, i * 0.25);
            sqlite3_bind_int(insert, 4, i % 2);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }

    std::string m_folder;
};

BenchDatabase& database() {
    static BenchDatabase instance;
    return instance;
}

// Both readers run with and without the teardown of what they read inside the timed
// region (argument 1 and 0), so the figures show where the time goes.
void BM_FetchData(benchmark::State& state) {
    database();
    const bool timedTeardown = state.range(0) != 0;
    for (auto _ : state) {
        auto table = BenchDatabase::makeTable("item");
        Sqlite3Helper::getInstance()->fetchData(table.get());
        if (table->numberOfRows() != kRows) {
            state.SkipWithError("fetchData read the wrong number of rows");
        }
        benchmark::DoNotOptimize(table.get());
        if (!timedTeardown) {
            state.PauseTiming();
        }
        table.reset();
        if (!timedTeardown) {
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_FetchData)->ArgName("timedTeardown")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

struct PlainRows {
    std::vector<int> ids;
    std::vector<std::string> names;
    std::vector<float> scores;
    std::vector<bool> actives;
};

// One whole read of the table through fetchData, freed again; the rows read.
size_t fetchAndFree() {
    auto table = BenchDatabase::makeTable("item");
    Sqlite3Helper::getInstance()->fetchData(table.get());
    const size_t rows = static_cast<size_t>(table->numberOfRows());
    benchmark::DoNotOptimize(table.get());
    return rows;
}

// The same read with the plain loop into vectors, freed again; the rows read.
size_t readPlainAndFree(sqlite3* db) {
    PlainRows rows;
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT id, name, score, active FROM item", -1, &select, nullptr);
    while (sqlite3_step(select) == SQLITE_ROW) {
        rows.ids.push_back(sqlite3_column_int(select, 0));
        const unsigned char* text = sqlite3_column_text(select, 1);
        rows.names.emplace_back(reinterpret_cast<const char*>(text),
                                static_cast<size_t>(sqlite3_column_bytes(select, 1)));
        rows.scores.push_back(static_cast<float>(sqlite3_column_double(select, 2)));
        rows.actives.push_back(sqlite3_column_int(select, 3) != 0);
    }
    sqlite3_finalize(select);
    benchmark::DoNotOptimize(rows.names.data());
    return rows.ids.size();
}

void BM_PlainSqliteLoop(benchmark::State& state) {
    database();
    const bool timedTeardown = state.range(0) != 0;
    sqlite3* db = Sqlite3Helper::getInstance()->getSqlite3();
    for (auto _ : state) {
        auto rows = std::make_unique<PlainRows>();
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db, "SELECT id, name, score, active FROM item", -1, &select, nullptr);
        while (sqlite3_step(select) == SQLITE_ROW) {
            rows->ids.push_back(sqlite3_column_int(select, 0));
            const unsigned char* text = sqlite3_column_text(select, 1);
            rows->names.emplace_back(reinterpret_cast<const char*>(text),
                                     static_cast<size_t>(sqlite3_column_bytes(select, 1)));
            rows->scores.push_back(static_cast<float>(sqlite3_column_double(select, 2)));
            rows->actives.push_back(sqlite3_column_int(select, 3) != 0);
        }
        sqlite3_finalize(select);
        if (rows->ids.size() != static_cast<size_t>(kRows)) {
            state.SkipWithError("the plain loop read the wrong number of rows");
        }
        benchmark::DoNotOptimize(rows->names.data());
        if (!timedTeardown) {
            state.PauseTiming();
        }
        rows.reset();
        if (!timedTeardown) {
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_PlainSqliteLoop)
    ->ArgName("timedTeardown")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond);

// Both readers in turns inside one loop, teardown included, the order swapped every
// iteration: each sees the same state of the heap and of SQLite's caches, which separate
// benchmarks do not (the plain loop alone runs some milliseconds slower than it does right
// after a fetch). The counters give each reader's mean and their ratio.
void BM_FetchDataAgainstPlainLoopInTurns(benchmark::State& state) {
    database();
    sqlite3* db = Sqlite3Helper::getInstance()->getSqlite3();
    using Clock = std::chrono::steady_clock;
    Clock::duration fetching{};
    Clock::duration plain{};
    bool fetchFirst = false;
    for (auto _ : state) {
        fetchFirst = !fetchFirst;
        for (int turn = 0; turn < 2; ++turn) {
            const bool fetch = (turn == 0) == fetchFirst;
            const auto start = Clock::now();
            const size_t rows = fetch ? fetchAndFree() : readPlainAndFree(db);
            (fetch ? fetching : plain) += Clock::now() - start;
            if (rows != static_cast<size_t>(kRows)) {
                state.SkipWithError("a reader read the wrong number of rows");
            }
        }
    }
    const double iterations = static_cast<double>(state.iterations());
    const double fetchMs = std::chrono::duration<double, std::milli>(fetching).count() / iterations;
    const double plainMs = std::chrono::duration<double, std::milli>(plain).count() / iterations;
    state.counters["fetchMs"] = fetchMs;
    state.counters["plainMs"] = plainMs;
    state.counters["ratio"] = plainMs > 0 ? fetchMs / plainMs : 0;
}
BENCHMARK(BM_FetchDataAgainstPlainLoopInTurns)->Unit(benchmark::kMillisecond);

// Each insert is its own transaction, so each waits for the journal and the database file
// to reach the disk: this is the price of insertData, not hidden behind a transaction.
void BM_InsertDataOneRowAtATime(benchmark::State& state) {
    database();
    auto table = BenchDatabase::makeTable("inserted");
    static int id = 0;  // the function runs more than once; keys must stay unique
    for (auto _ : state) {
        SqlRow* row = new SqlRow(new SqlCell(id), new SqlCell(std::string("new player")),
                                 new SqlCell(1.5f), new SqlCell(true), nullptr);
        ++id;
        if (!Sqlite3Helper::getInstance()->insertData(table.get(), row, true)) {
            state.SkipWithError("insertData failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InsertDataOneRowAtATime)->Unit(benchmark::kMicrosecond);

// The same inserts, 1000 to a transaction opened and closed through executeUpdate.
void BM_InsertDataInOneTransaction(benchmark::State& state) {
    database();
    Sqlite3Helper* helper = Sqlite3Helper::getInstance();
    auto table = BenchDatabase::makeTable("inserted");
    static int id = 1 << 24;  // clear of the keys the one-at-a-time benchmark uses
    constexpr int kBatch = 1000;
    for (auto _ : state) {
        helper->executeUpdate("BEGIN");
        for (int i = 0; i < kBatch; ++i) {
            SqlRow* row = new SqlRow(new SqlCell(id), new SqlCell(std::string("new player")),
                                     new SqlCell(1.5f), new SqlCell(true), nullptr);
            ++id;
            if (!helper->insertData(table.get(), row, true)) {
                state.SkipWithError("insertData failed");
                break;
            }
        }
        helper->executeUpdate("COMMIT");
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_InsertDataInOneTransaction)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
