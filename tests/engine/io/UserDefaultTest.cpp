/*
 * Tests UserDefault, a settings store kept in an SQLite file, in normal use and when the file, the
 * disk or another process gets in its way. The fixture points the writable path of FileUtils at a
 * temporary folder; getInstance opens the store there and destroyInstance closes it, so reopen
 * stands for a restart. RawStore reads or edits the same file through a second connection. Other
 * helpers plant unusable files, hold the lock from a stopped process or cap file sizes. The
 * singleton, the writable path and the static options outlast a test, so they are put back
 * afterwards.
 */
#include "engine/io/UserDefault.h"

#include "UserDefaultWriterText.h"
#include "engine/io/FileUtils.h"
#include "support/AssertRecorder.h"
#include "support/ChildProcess.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <climits>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <thread>

using engine::UserDefault;

namespace {

// Nothing in this fixture creates the data folder, so a test that plants a file before the store
// opens has to create it first.
class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_dir.path().empty());
        engine::FileUtils::getInstance()->setWritablePath(m_dir.file("data"));
    }
    void TearDown() override {
        // The store is closed while the writable path still points at its folder, because closing
        // tries once more to write settings held in memory.
        UserDefault::destroyInstance();
        engine::FileUtils::getInstance()->setWritablePath("");
    }

    // Values read after this come from the file and not from the old instance. Pointers taken
    // earlier are dead after the call, so callers continue with the returned one.
    UserDefault* reopen() {
        UserDefault::destroyInstance();
        return UserDefault::getInstance();
    }

    std::string storePath() const { return m_dir.file("data/UserDefault.sqlite"); }

    // Gives the full paths of stores that were renamed out of the way. Files with -wal or -shm in
    // the name are skipped, so a store moved together with its companions counts once. The data
    // folder must exist, or the iterator throws.
    std::vector<std::string> movedAsideFiles() const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(m_dir.file("data"))) {
            std::string name = entry.path().filename().string();
            if (name.rfind("UserDefault.sqlite.broken-", 0) == 0 &&
                name.find("-wal") == std::string::npos && name.find("-shm") == std::string::npos) {
                found.push_back(entry.path().string());
            }
        }
        return found;
    }

    testsupport::TempDir m_dir;
};

// Opens the store file with a connection of its own, as a second process would.
class RawStore {
public:
    // Without the create flag a missing store shows as isOpen() being false, and no empty database
    // appears in its place. SQLite can hand back a handle even when opening fails, and that handle
    // has to be closed too.
    explicit RawStore(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            sqlite3_close(m_db);
            m_db = nullptr;
        }
    }
    ~RawStore() { sqlite3_close(m_db); }
    bool isOpen() const { return m_db != nullptr; }

    // Runs the first statement in `sql` and gives the first column of its first row. An UPDATE has
    // no row and is completed by the single step, so the same method serves for edits. The column
    // must not be NULL, because a std::string cannot be made from a null pointer.
    std::string text(const char* sql) const {
        sqlite3_stmt* statement = nullptr;
        std::string result = "<error>";
        if (sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr) == SQLITE_OK) {
            int code = sqlite3_step(statement);
            result =
                code == SQLITE_ROW
                    ? std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)))
                : code == SQLITE_DONE ? "<none>"
                                      : "<error>";
        }
        sqlite3_finalize(statement);
        return result;
    }

private:
    sqlite3* m_db = nullptr;
};

// Plain == fails for NaN and takes -0.0 and 0.0 as equal, so NaN pairs are matched first and the
// sign bits are compared as well. Floats widen to double without loss, so one function serves both
// types.
bool sameFloat(double a, double b) {
    return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b));
}

TEST_F(UserDefaultTest, EveryTypeRoundTripsAcrossAReopen) {
    const bool bools[] = {true, false};
    const int ints[] = {0, 1, -1, INT_MAX, INT_MIN, 1234567};
    // These sit at the edges of the type: 1e-45f gives the smallest float above zero, and 5e-324
    // in the next table the smallest such double.
    const float floats[] = {0.1f, -0.0f, FLT_MAX, FLT_MIN, 1e-45f, INFINITY, -INFINITY, NAN};
    const double doubles[] = {0.1, -0.0, DBL_MAX, 5e-324, 1.0 / 3.0, INFINITY, NAN};
    // The explicit length of 10 keeps the NUL in the middle; the literal alone would end after
    // three characters.
    const std::string strings[] = {"", "best-score", "h\xc3\xa9llo \xe2\x9c\x93",
                                   std::string("nul\0inside", 10), std::string(100000, 'x')};

    UserDefault* store = UserDefault::getInstance();
    ASSERT_TRUE(store->isPersistent());
    EXPECT_EQ(store->getFilePath(), storePath());
    auto key = [](const char* type, size_t i) { return std::string(type) + std::to_string(i); };
    for (size_t i = 0; i < std::size(bools); ++i)
        store->setBoolForKey(key("b", i).c_str(), bools[i]);
    for (size_t i = 0; i < std::size(ints); ++i)
        store->setIntegerForKey(key("i", i).c_str(), ints[i]);
    for (size_t i = 0; i < std::size(floats); ++i)
        store->setFloatForKey(key("f", i).c_str(), floats[i]);
    for (size_t i = 0; i < std::size(doubles); ++i)
        store->setDoubleForKey(key("d", i).c_str(), doubles[i]);
    for (size_t i = 0; i < std::size(strings); ++i)
        store->setStringForKey(key("s", i).c_str(), strings[i]);

    store = reopen();
    for (size_t i = 0; i < std::size(bools); ++i) {
        // The default is the opposite of the stored value, and the reads below use defaults that
        // are not in the tables, so a lost key cannot pass by giving back its default.
        EXPECT_EQ(store->getBoolForKey(key("b", i).c_str(), !bools[i]), bools[i]) << i;
    }
    for (size_t i = 0; i < std::size(ints); ++i) {
        EXPECT_EQ(store->getIntegerForKey(key("i", i).c_str(), 42), ints[i]) << i;
    }
    for (size_t i = 0; i < std::size(floats); ++i) {
        EXPECT_TRUE(sameFloat(store->getFloatForKey(key("f", i).c_str(), 42.0f), floats[i])) << i;
    }
    for (size_t i = 0; i < std::size(doubles); ++i) {
        EXPECT_TRUE(sameFloat(store->getDoubleForKey(key("d", i).c_str(), 42.0), doubles[i])) << i;
    }
    for (size_t i = 0; i < std::size(strings); ++i) {
        EXPECT_EQ(store->getStringForKey(key("s", i).c_str(), "default"), strings[i]) << i;
    }
}

TEST_F(UserDefaultTest, MissingKeysAndOtherTypesGiveTheDefault) {
    UserDefault* store = UserDefault::getInstance();
    store->setIntegerForKey("int", 7);
    store->setFloatForKey("float", 2.5f);
    store->setBoolForKey("bool", true);
    store->setStringForKey("string", "1");

    // Each key is read with every type but its own, and a missing key with every type.
    for (const char* key : {"int", "float", "bool", "string", "missing"}) {
        SCOPED_TRACE(key);
        std::string name = key;
        if (name != "bool") {
            // Both defaults are tried, because a stored 7 converted to true would match a default
            // of true by chance.
            EXPECT_EQ(store->getBoolForKey(key, false), false);
            EXPECT_EQ(store->getBoolForKey(key, true), true);
        }
        if (name != "int") {
            EXPECT_EQ(store->getIntegerForKey(key, -5), -5);
        }
        if (name != "float") {
            EXPECT_EQ(store->getFloatForKey(key, -5.5f), -5.5f);
        }
        // No key was stored as a double, so this read needs no exception: even the float 2.5 is
        // not widened into one.
        EXPECT_EQ(store->getDoubleForKey(key, -6.5), -6.5);
        if (name != "string") {
            EXPECT_EQ(store->getStringForKey(key, "dflt"), "dflt");
        }
    }

    store->setStringForKey("int", "now text");
    EXPECT_EQ(store->getIntegerForKey("int", -1), -1);
    EXPECT_EQ(store->getStringForKey("int"), "now text");
}

TEST_F(UserDefaultTest, NullKeyIsRefusedWithALogLine) {
    testsupport::LogCapture log;
    testsupport::AssertRecorder asserts;
    UserDefault* store = UserDefault::getInstance();
    // The set stores nothing and the get gives back its default of 9. Both calls leave a log line
    // and an assert message, hence two of each below.
    store->setIntegerForKey(nullptr, 3);
    EXPECT_EQ(store->getIntegerForKey(nullptr, 9), 9);
    EXPECT_EQ(log.countContaining({"null key"}), 2u);
    const std::string fix = "UserDefault: the key is null; pass a key name";
    EXPECT_EQ(asserts.messages(), testsupport::AssertRecorder::whereChecked({fix, fix}));
}

TEST_F(UserDefaultTest, EverySetIsVisibleToAnotherConnectionAtOnce) {
    UserDefault* store = UserDefault::getInstance();
    store->setIntegerForKey("best-score", 17);
    store->setStringForKey("name", "first");
    store->setStringForKey("name", "second");

    // No flush, no close: a second process must already see the values.
    RawStore other(storePath());
    ASSERT_TRUE(other.isOpen());
    EXPECT_EQ(other.text("SELECT value FROM settings WHERE key = 'best-score'"), "17");
    EXPECT_EQ(other.text("SELECT value FROM settings WHERE key = 'name'"), "second");
}

// One way to put something unusable where the store or its journal belongs. `make` gets the
// store's path and runs while the store is closed: in one test nothing is there yet, in the other
// a good store is. A failed ASSERT inside it leaves the lambda, not the test.
struct BrokenCase {
    const char* name;
    std::function<void(const std::string& path)> make;
};

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Makes a sound SQLite file that has a table of its own but no settings table, so the contents and
// not the format give it away.
void makeForeignDatabase(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(
        db, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('x', 1)",
        nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

TEST_F(UserDefaultTest, InvalidFileIsMovedAsideAndAFreshStoreStarts) {
    const BrokenCase cases[] = {
        {"garbage bytes",
         [](const std::string& path) {
             writeFile(path, std::string(5000, '\x5a') + "not sqlite");
         }},
        {"another program's database", makeForeignDatabase},
        {"a damaged page",
         [](const std::string& path) {
             UserDefault* store = UserDefault::getInstance();
             for (int i = 0; i < 50; ++i)
                 store->setStringForKey(std::to_string(i).c_str(), std::string(300, 'v'));
             // Closing brings the journal's pages into the main file. Damage done earlier could be
             // hidden by newer copies of the pages in the journal.
             UserDefault::destroyInstance();
             std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
             // With pages of 4096 bytes this is 8 bytes into the second page. The file header on
             // the first page stays intact, so the file still looks like SQLite and the damage
             // lies further in.
             file.seekp(4096 + 8);
             file << std::string(2000, '\xab');
         }},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptying the folder makes the count of moved files start from zero for this case. The
        // previous turn ended by closing its store, so no connection loses its file here.
        std::filesystem::remove_all(m_dir.file("data"));
        std::filesystem::create_directories(m_dir.file("data"));
        c.make(storePath());

        testsupport::LogCapture log;
        UserDefault* store = UserDefault::getInstance();
        std::vector<std::string> moved = movedAsideFiles();
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_EQ(log.lines().size(), 1u);
        // The quote after the store's path is part of the search. The moved file's path begins
        // with the same text, so without the quote the new path alone would satisfy both.
        EXPECT_EQ(log.countContaining({storePath() + "\"", moved[0]}), 1u)
            << "the warning names both paths";
        EXPECT_TRUE(store->isPersistent());

        store->setIntegerForKey("best-score", 12);
        store = reopen();
        EXPECT_EQ(store->getIntegerForKey("best-score", 0), 12);
        EXPECT_EQ(movedAsideFiles().size(), 1u) << "the fresh store is accepted on the next open";
        UserDefault::destroyInstance();
    }
}

TEST_F(UserDefaultTest, MovedAsideFileKeepsItsContents) {
    std::filesystem::create_directories(m_dir.file("data"));
    makeForeignDatabase(storePath());
    UserDefault::getInstance();
    std::vector<std::string> moved = movedAsideFiles();
    ASSERT_EQ(moved.size(), 1u);
    RawStore foreign(moved[0]);
    EXPECT_EQ(foreign.text("SELECT name FROM scores"), "x");
}

TEST_F(UserDefaultTest, EmptyFileIsTakenAsANewStore) {
    std::filesystem::create_directories(m_dir.file("data"));
    // SQLite takes a file of zero bytes as an empty database, so there is nothing damaged to move
    // aside.
    writeFile(storePath(), "");
    testsupport::LogCapture log;
    UserDefault::getInstance()->setBoolForKey("music-status", false);
    EXPECT_FALSE(reopen()->getBoolForKey("music-status", true));
    EXPECT_TRUE(movedAsideFiles().empty());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(UserDefaultTest, WithoutAWritableDirectoryTheStoreLivesInMemory) {
    // Replaces the path from SetUp before the first getInstance, since the store settles where it
    // lives when it opens.
    engine::FileUtils::getInstance()->setWritablePath("");
    testsupport::LogCapture log;
    UserDefault* store = UserDefault::getInstance();
    EXPECT_FALSE(store->isPersistent());
    EXPECT_EQ(store->getFilePath(), "");
    EXPECT_EQ(log.countContaining({"in memory"}), 1u);

    store->setIntegerForKey("best-score", 5);
    EXPECT_EQ(store->getIntegerForKey("best-score", 0), 5);
    // A store in memory ends with its instance, so after the reopen the key is missing and the
    // default 0 comes back.
    EXPECT_EQ(reopen()->getIntegerForKey("best-score", 0), 0);
}

// What is in the way but not damaged (a folder where the journal goes, which SQLite cannot
// open, as with too few file handles; a folder or a FIFO where the store belongs) stays where
// it is, untouched; the game runs on memory, and the next start finds every setting.
TEST_F(UserDefaultTest, WhatIsInTheWayButNotDamagedIsLeftInPlace) {
    const BrokenCase cases[] = {
        {"a folder where the journal goes",
         [](const std::string& path) { std::filesystem::create_directory(path + "-wal"); }},
        {"a FIFO where the journal goes",
         [](const std::string& path) { ASSERT_EQ(mkfifo((path + "-wal").c_str(), 0600), 0); }},
        {"a folder in the store's place",
         [](const std::string& path) {
             std::filesystem::rename(path, path + ".away");
             std::filesystem::create_directories(path + "/inside");
         }},
        {"a FIFO in the store's place",
         [](const std::string& path) {
             // Opening a FIFO for reading normally waits until somebody opens it for writing, so a
             // store that opened this one blindly could hang instead of failing.
             std::filesystem::rename(path, path + ".away");
             ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
         }},
        {"a file of 65 MiB in the store's place",
         [](const std::string& path) {
             // Copied and not renamed, because this case needs the original at its path to stretch
             // it to 68157440 bytes. Its start is still a good store; the size alone is unusual.
             std::filesystem::copy_file(path, path + ".away");
             ASSERT_EQ(truncate(path.c_str(), 65LL * 1024 * 1024), 0);  // sparse: costs no disk
         }},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        UserDefault::getInstance()->setIntegerForKey("best-score", 57);
        UserDefault::destroyInstance();
        // A leftover journal would mean that the main file read below is not the whole store, and
        // it would block the cases that create something under the same name.
        ASSERT_FALSE(std::filesystem::exists(storePath() + "-wal"));
        std::ifstream before(storePath(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(before)), {});
        c.make(storePath());
        {
            testsupport::LogCapture log;
            UserDefault* store = UserDefault::getInstance();
            EXPECT_FALSE(store->isPersistent());
            EXPECT_TRUE(movedAsideFiles().empty());
            EXPECT_EQ(log.countContaining({"cannot use", storePath(), "in memory"}), 1u);
            EXPECT_EQ(log.countContaining({"moved"}), 0u);
            // The set reaches memory alone: 60 is read back here, while the 57 expected at the end
            // shows that the file kept its old value.
            store->setIntegerForKey("best-score", 60);
            EXPECT_EQ(store->getIntegerForKey("best-score", 0), 60);
            EXPECT_FALSE(store->isSaved("best-score"));
            // Closed before the obstacle is taken away, so the close cannot write 60 into the
            // restored store.
            UserDefault::destroyInstance();
        }
        // Clears away folders and FIFOs but spares a regular file, which may be the good store
        // itself. For a name that does not exist, remove_all does nothing.
        for (const char* suffix : {"-wal", ""}) {
            if (!std::filesystem::is_regular_file(storePath() + suffix)) {
                std::filesystem::remove_all(storePath() + suffix);
            }
        }
        // Runs for the cases that set the good store aside. The stretched file is still in its
        // place and is deleted here; a folder or FIFO is already gone, and remove then has no
        // effect.
        if (std::filesystem::exists(storePath() + ".away")) {
            std::filesystem::remove(storePath());
            std::filesystem::rename(storePath() + ".away", storePath());
        }
        // The bytes are compared before the store is opened again, as opening and closing it can
        // change the file.
        std::ifstream after(storePath(), std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), {}), bytes);
        EXPECT_EQ(reopen()->getIntegerForKey("best-score", 0), 57);
        UserDefault::destroyInstance();
    }
}

/// Another game stopped (SIGSTOP) in the middle of a write transaction on the store.
class StoppedWriter {
public:
    // The stop signal goes out after the child has reported its lock, so it freezes while holding
    // it. If either step fails, m_holding stays false; tests check isHolding() before they rely on
    // the lock.
    StoppedWriter(const std::string& store, const testsupport::TempDir& scratch) {
        testsupport::Launch launch;
        launch.program = BRIMBLE_LOCK_HOLDER_PATH;
        launch.arguments = {"sqlite", store};
        m_child = std::make_unique<testsupport::Child>(launch, scratch, "writer");
        m_holding = m_child->waitForOutput("locked") && m_child->signal(SIGSTOP);
    }
    ~StoppedWriter() { m_child->kill(); }
    bool isHolding() const { return m_holding; }
    // Ends the child instead of letting it continue. SIGKILL also works on a stopped process, and
    // the system drops the file locks of a process that dies.
    void release() { m_child->kill(); }

private:
    std::unique_ptr<testsupport::Child> m_child;
    bool m_holding = false;
};

std::chrono::milliseconds timeOf(const std::function<void()>& call) {
    const auto start = std::chrono::steady_clock::now();
    call();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start);
}

class HeldStoreTest : public UserDefaultTest {
protected:
    void SetUp() override {
        UserDefaultTest::SetUp();
        // Set before the store opens. The time checks in the tests are built around these 300 ms.
        UserDefault::setBusyTimeout(std::chrono::milliseconds(300));
        UserDefault::getInstance()->setIntegerForKey("before", 1);
    }
    void TearDown() override {
        // The base class closes the store first, still under the short timeout. The setting is
        // static, so 1000 ms is put back for the tests that follow.
        UserDefaultTest::TearDown();
        UserDefault::setBusyTimeout(std::chrono::milliseconds(1000));
    }
    testsupport::TempDir m_scratch;
};

// While another game is stopped inside a commit, a set waits the bounded time once, is kept
// in memory and read back from there; the next sets do not wait at all; the first set after
// the other game lets go writes every one of them.
TEST_F(HeldStoreTest, AStoppedGameCostsOneBoundedWaitAndLosesNoSetting) {
    StoppedWriter other(storePath(), m_scratch);
    ASSERT_TRUE(other.isHolding());
    testsupport::LogCapture log;
    UserDefault* store = UserDefault::getInstance();
    const auto first = timeOf([&] { store->setIntegerForKey("best-score", 7); });
    // The wait should last about the 300 ms timeout; 250 leaves some slack below it, and 5000 is a
    // loose ceiling for a loaded machine.
    EXPECT_GE(first.count(), 250) << "the lock was given its chance";
    EXPECT_LT(first.count(), 5000);
    EXPECT_EQ(store->getIntegerForKey("best-score", 0), 7) << "read back from memory";
    EXPECT_FALSE(store->isSaved("best-score"));
    EXPECT_TRUE(store->isSaved("before"));
    EXPECT_NE(store->getUnsavedReason().find("locked"), std::string::npos)
        << store->getUnsavedReason();
    const auto second = timeOf([&] {
        store->setStringForKey("name", "egg");
        store->setBoolForKey("music-status", false);
    });
    EXPECT_LT(second.count(), 250) << "no second wait";
    EXPECT_EQ(store->getStringForKey("name"), "egg");
    EXPECT_FALSE(store->getBoolForKey("music-status", true));
    EXPECT_EQ(log.countContaining({"busy"}), 1u) << "said once";
    EXPECT_EQ(log.countContaining({"cannot store"}), 0u);

    other.release();
    // This set finds the lock free and takes the waiting ones along: best-score, name and
    // music-status, which with this key make the 4 in the log line.
    store->setIntegerForKey("after", 3);
    EXPECT_TRUE(store->isSaved("best-score"));
    EXPECT_EQ(store->getUnsavedReason(), "");
    EXPECT_EQ(log.countContaining({"takes settings again", "4 kept in memory"}), 1u);
    store = reopen();
    EXPECT_EQ(store->getIntegerForKey("best-score", 0), 7);
    EXPECT_EQ(store->getStringForKey("name"), "egg");
    EXPECT_FALSE(store->getBoolForKey("music-status", true));
    EXPECT_EQ(store->getIntegerForKey("after", 0), 3);
}

// Closing the store (the game's exit) while the other game still holds it: one bounded try,
// and one line naming what is lost.
TEST_F(HeldStoreTest, ClosingWhileHeldIsBoundedAndNamesWhatIsLost) {
    StoppedWriter other(storePath(), m_scratch);
    ASSERT_TRUE(other.isHolding());
    // Done before the log capture starts, so the lines checked below come from the close and not
    // from this set.
    UserDefault::getInstance()->setIntegerForKey("best-score", 7);
    testsupport::LogCapture log;
    const auto closing = timeOf([] { UserDefault::destroyInstance(); });
    EXPECT_LT(closing.count(), 5000);
    EXPECT_EQ(log.countContaining({"could not be saved", storePath(), "best-score"}), 1u);
}

/// Stands in for a full disk while it lives: no file of this process may grow past its size
/// now (RLIMIT_FSIZE; SIGXFSZ ignored, so a write past it fails instead of ending the test).
class DiskFullFrom {
public:
    // The signal is ignored before the limit drops, and free() undoes the two in reverse order.
    // The low limit is thus not in force while the signal could still end the process.
    explicit DiskFullFrom(off_t size) {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        // Just the soft limit is lowered. An unprivileged process could not raise the hard limit
        // again afterwards.
        limit.rlim_cur = static_cast<rlim_t>(size);
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~DiskFullFrom() { free(); }
    void free() {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_savedHandler);
    }

private:
    rlimit m_saved{};
    void (*m_savedHandler)(int) = nullptr;
};

// A disk that fills up mid-game: the set is kept in memory and read back from there, the
// store says why it is not saved, and the next set after space is freed writes it.
TEST_F(UserDefaultTest, AFullDiskKeepsTheSetInMemoryUntilTheNextChance) {
    UserDefault* store = UserDefault::getInstance();
    store->setIntegerForKey("before", 1);
    // The limit becomes the journal's present size, so the next commit, which has to add to the
    // journal, fails. The file exists because the store is open in WAL mode.
    const off_t journal = static_cast<off_t>(std::filesystem::file_size(storePath() + "-wal"));
    testsupport::LogCapture log;
    {
        DiskFullFrom full(journal);
        store->setIntegerForKey("best-score", 9);
        EXPECT_EQ(store->getIntegerForKey("best-score", 0), 9);
        EXPECT_FALSE(store->isSaved("best-score"));
        EXPECT_FALSE(store->getUnsavedReason().empty());
        // Replaces the 9 held in memory, so 10 is what has to reach the file later. This second
        // failure adds no log line.
        store->setIntegerForKey("best-score", 10);
        EXPECT_EQ(log.countContaining({"cannot store settings", storePath()}), 1u) << "said once";
    }
    // Leaving the block has lifted the limit. A set of a different key is enough to bring the
    // waiting one to the file.
    store->setIntegerForKey("after", 2);
    EXPECT_TRUE(store->isSaved("best-score"));
    store = reopen();
    EXPECT_EQ(store->getIntegerForKey("best-score", 0), 10);
    EXPECT_EQ(store->getIntegerForKey("after", 0), 2);
}

// A value raised by one game is never brought down by another that read it earlier: the
// comparison happens in the store, in the same statement as the write.
TEST_F(UserDefaultTest, ARaisedIntegerOnlyEverRises) {
    UserDefault* store = UserDefault::getInstance();
    EXPECT_EQ(store->raiseIntegerForKey("best-score", 5), 5) << "a missing key takes the value";
    RawStore other(storePath());
    ASSERT_TRUE(other.isOpen());
    // Plays another game that reached 20 after this store wrote 5. Comparing 11 with a remembered
    // 5 would overwrite the 20; comparing with the file keeps it.
    other.text("UPDATE settings SET value = 20 WHERE key = 'best-score'");
    EXPECT_EQ(store->raiseIntegerForKey("best-score", 11), 20);
    EXPECT_EQ(store->getIntegerForKey("best-score", 0), 20);
    EXPECT_EQ(store->raiseIntegerForKey("best-score", 25), 25);
    // Were this text read as the number 12, raising to 3 would leave 12 in place; the 3 expected
    // below shows that it is not.
    store->setStringForKey("text-key", "12");
    EXPECT_EQ(store->raiseIntegerForKey("text-key", 3), 3) << "another type is replaced";
    EXPECT_EQ(store->getIntegerForKey("text-key", 0), 3);
    EXPECT_EQ(reopen()->getIntegerForKey("best-score", 0), 25);
}

// An integer key whose value is not an int (a store edited by hand, a bug of an older
// build) holds no value: it reads as the default, the next raise writes over it, and what it
// then holds is the new value as an integer, read back by another connection.
TEST_F(UserDefaultTest, ADamagedIntegerReadsAsTheDefaultAndARaiseReplacesIt) {
    const char* const damaged[] = {
        "'a lot'",     // text
        "'12'",        // text that looks like a number
        "x'ff00'",     // a blob
        "3000000000",  // beyond an int
        "-3000000000",
        "4.5",  // a real
    };
    for (const char* value : damaged) {
        SCOPED_TRACE(value);
        UserDefault* store = reopen();
        // An ordinary set creates the row as an integer key. The UPDATE below then changes the
        // value column alone, so the recorded type and the value disagree.
        store->setIntegerForKey("best-score", 1);
        {
            RawStore other(storePath());
            ASSERT_TRUE(other.isOpen());
            other.text(
                (std::string("UPDATE settings SET value = ") + value + " WHERE key = 'best-score'")
                    .c_str());
        }
        testsupport::LogCapture log;
        store = reopen();
        EXPECT_EQ(store->getIntegerForKey("best-score", -7), -7);
        EXPECT_EQ(log.countContaining({"\"best-score\"", "not an int"}), 1u);
        EXPECT_EQ(store->raiseIntegerForKey("best-score", 9), 9);
        EXPECT_TRUE(store->isSaved("best-score"));
        RawStore other(storePath());
        // Joins the storage class, the value and the type column. typeof tells the integer 9 from
        // the text 9, which would look the same as a bare value.
        EXPECT_EQ(other.text("SELECT typeof(value) || ' ' || value || ' ' || type FROM settings "
                             "WHERE key = 'best-score'"),
                  "integer 9 2");
        EXPECT_EQ(reopen()->getIntegerForKey("best-score", 0), 9);
    }
}

// The child writer is killed with SIGKILL at random moments, during its open as well as
// between and inside its sets; each time the store must be intact and hold at least the
// last value the child reported as set.
TEST_F(UserDefaultTest, KillingTheWriterNeverLosesACompletedSet) {
    std::random_device device;
    unsigned seed = device();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMs(0, 60);

    std::string directory = m_dir.file("data");
    // Carried from round to round, because the checks below expect the writer to go on from the
    // counter already in the file. A round without reports is still held to the value before it.
    int lastReported = 0;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        testsupport::Launch launch;
        launch.program = USERDEFAULT_WRITER_PATH;
        launch.arguments = {directory};
        testsupport::Child child(launch, m_dir, "writer");
        ASSERT_TRUE(child.isStarted());

        // Half the rounds wait for the first report, so most kills land among the sets.
        if (round % 2 == 0) {
            ASSERT_TRUE(child.waitForOutput("\n")) << "the writer never reported a set";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
        child.kill();
        const testsupport::Finished finished = child.wait();
        ASSERT_EQ(finished.signal, SIGKILL)
            << "the writer stopped by itself with status " << finished.status;

        // The last whole line is the last set the writer saw committed.
        const std::string& reported = finished.out;
        // The output may break off inside a line, so just the text before the last newline counts.
        // With 7 and 8 on whole lines and an unfinished 9, end is 3 and begin becomes 2, which
        // gives 8. With one whole line the second search finds nothing and begin is 0.
        size_t end = reported.rfind('\n');
        if (end != std::string::npos) {
            size_t begin = reported.rfind('\n', end - 1);
            begin = begin == std::string::npos ? 0 : begin + 1;
            lastReported = std::max(lastReported, std::stoi(reported.substr(begin, end - begin)));
        }

        // A kill during the first open can come before the file exists, which is acceptable as
        // long as no set has been reported.
        if (!std::filesystem::exists(storePath())) {
            ASSERT_EQ(lastReported, 0) << "values were reported but the store is gone";
            continue;
        }
        {
            RawStore raw(storePath());
            ASSERT_TRUE(raw.isOpen());
            ASSERT_EQ(raw.text("PRAGMA integrity_check"), "ok");
        }
        testsupport::LogCapture log;
        UserDefault* store = reopen();
        // The message is evaluated on failure alone, so front() is not called on an empty list.
        EXPECT_TRUE(log.lines().empty()) << log.lines().front();
        int counter = store->getIntegerForKey("counter", 0);
        // A set is committed before it is reported, so a kill between the two leaves the file one
        // ahead: after a report of 41 it may hold 41 or 42.
        ASSERT_GE(counter, lastReported);
        ASSERT_LE(counter, lastReported + 1) << "at most the set in progress may have landed";
        // Counter and text are stored by separate sets, so a kill between them can leave the new
        // counter beside the text of the one before.
        std::string text = store->getStringForKey("text", "");
        if (counter > 0) {
            EXPECT_TRUE(text == writerTextFor(counter) || text == writerTextFor(counter - 1))
                << "text of length " << text.size() << " for counter " << counter;
        }
        UserDefault::destroyInstance();
        lastReported = counter;
    }
    EXPECT_GT(lastReported, 0) << "the writer never got to set anything";
    EXPECT_TRUE(movedAsideFiles().empty());
}

// A folder copied file by file (a page's, into IndexedDB) needs the store whole in one file
// after every set, while it is open: no WAL or index beside it, and a store made in WAL
// mode before is turned into one file when opened so.
TEST_F(UserDefaultTest, OneFileAtRestLeavesOnlyTheStoreBesideItAfterEverySet) {
    const auto filesInFolder = [this] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_dir.file("data"))) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    };
    UserDefault::getInstance()->setIntegerForKey("best-score", 3);
    EXPECT_NE(filesInFolder(), std::vector<std::string>{"UserDefault.sqlite"})
        << "WAL mode keeps its files beside the store while it is open";
    // The option is static and is set before the reopen below, so the store that was made in WAL
    // mode is opened again under it.
    UserDefault::setOneFileAtRest(true);
    UserDefault* store = reopen();
    store->setIntegerForKey("best-score", 7);
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{"UserDefault.sqlite"});
    RawStore raw(storePath());
    // WAL mode is recorded in the database file, so this new connection would report wal if the
    // file had not been converted.
    EXPECT_EQ(raw.text("PRAGMA journal_mode"), "delete");
    EXPECT_EQ(raw.text("SELECT value FROM settings WHERE key='best-score'"), "7");
    // Switched back because the option outlives the test. The checks above are EXPECTs, so a
    // failed one still gets here.
    UserDefault::setOneFileAtRest(false);
}

}  // namespace
