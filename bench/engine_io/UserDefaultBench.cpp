// The settings store's cost per call, against a plain SQLite upsert with the same
// durability (WAL, synchronous=FULL), on the disk that holds the temporary directory.
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Gives a benchmark its own empty store. Each benchmark declares one before it first asks for the
// store, so the writable path is already set by then, and as the first local it is destroyed last.
class StoreDirectory {
public:
    StoreDirectory() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "brimble-bench-XXXXXX").string();
        // mkdtemp replaces the X's in place, so on success `pattern` is the real path. On failure
        // m_path stays empty.
        if (mkdtemp(pattern.data()) != nullptr) {
            m_path = pattern;
        }
        engine::FileUtils::getInstance()->setWritablePath(m_path);
    }
    ~StoreDirectory() {
        // The store is a singleton that would outlive the benchmark. It is closed before its files
        // are removed, and the next benchmark opens a new one in its own directory.
        engine::UserDefault::destroyInstance();
        std::error_code error;
        // The error_code overload does not throw on a failed removal, which matters in a
        // destructor.
        std::filesystem::remove_all(m_path, error);
    }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

void BM_UserDefaultOpen(benchmark::State& state) {
    StoreDirectory directory;
    // Writes one key first, so that the loop reopens a store with something in it. Each pass times
    // the closing as well as the opening.
    engine::UserDefault::getInstance()->setIntegerForKey("best-score", 1);
    for (auto _ : state) {
        engine::UserDefault::destroyInstance();
        benchmark::DoNotOptimize(engine::UserDefault::getInstance());
    }
}
BENCHMARK(BM_UserDefaultOpen)->Unit(benchmark::kMicrosecond);

void BM_UserDefaultSetInteger(benchmark::State& state) {
    StoreDirectory directory;
    engine::UserDefault* store = engine::UserDefault::getInstance();
    int value = 0;
    for (auto _ : state) {
        // The value changes on each pass, so no write repeats what is already stored.
        store->setIntegerForKey("best-score", ++value);
    }
}
BENCHMARK(BM_UserDefaultSetInteger)->Unit(benchmark::kMicrosecond);

void BM_UserDefaultSetString(benchmark::State& state) {
    StoreDirectory directory;
    engine::UserDefault* store = engine::UserDefault::getInstance();
    std::string value(64, 'x');
    unsigned count = 0;
    for (auto _ : state) {
        // Changes one letter per pass: the first is 'b', the 25th 'z', the 26th 'a'. The length
        // stays at 64.
        value[0] = static_cast<char>('a' + ++count % 26);
        store->setStringForKey("facebook-user", value);
    }
}
BENCHMARK(BM_UserDefaultSetString)->Unit(benchmark::kMicrosecond);

void BM_UserDefaultGetInteger(benchmark::State& state) {
    StoreDirectory directory;
    engine::UserDefault* store = engine::UserDefault::getInstance();
    // Stored first, so that the reads find a value and do not fall back to the default 0.
    store->setIntegerForKey("best-score", 42);
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->getIntegerForKey("best-score", 0));
    }
}
BENCHMARK(BM_UserDefaultGetInteger)->Unit(benchmark::kMicrosecond);

void BM_RawSqliteUpsert(benchmark::State& state) {
    StoreDirectory directory;
    sqlite3* db = nullptr;
    sqlite3_open((directory.path() + "/raw.sqlite").c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                 "CREATE TABLE t(key TEXT PRIMARY KEY, value)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* statement = nullptr;
    // Prepared once, outside the loop. The first pass inserts the row and later ones meet the key
    // conflict and update it, so the table stays at one row. With no BEGIN, each step commits on
    // its own.
    sqlite3_prepare_v2(db,
                       "INSERT INTO t VALUES('best-score', ?1) ON CONFLICT(key) DO UPDATE SET "
                       "value = excluded.value",
                       -1, &statement, nullptr);
    int value = 0;
    for (auto _ : state) {
        sqlite3_bind_int(statement, 1, ++value);
        sqlite3_step(statement);
        // Without the reset, the next bind would fail with SQLITE_MISUSE.
        sqlite3_reset(statement);
    }
    // sqlite3_close refuses with SQLITE_BUSY while a statement is still open, so this comes first.
    sqlite3_finalize(statement);
    sqlite3_close(db);
}
BENCHMARK(BM_RawSqliteUpsert)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
