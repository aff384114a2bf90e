// A settings store made read-only by its player, and the journals such a launch used to
// leave behind. Permission bits are enforced on the game even when the tests run as root
// (testsupport::withPermissionsEnforced).

#include "ProofFixtures.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class ReadOnlyStore : public ::testing::Test {
protected:
    void SetUp() override {
        const proof::HostRun made = play({"--frames", "1"});
        ASSERT_EQ(made.status, 0) << made.err;
        ASSERT_TRUE(fs::is_regular_file(store));
    }

    proof::HostRun play(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "--headless");
        arguments.insert(arguments.end(), {"--data", data, "--assets", proof::builtAssets()});
        const testsupport::Launch launch =
            testsupport::withPermissionsEnforced(testsupport::hostLaunch(arguments));
        return testsupport::run(launch, dir, "game");
    }

    static std::vector<std::string> autoplay() {
        return {"--autoplay", "--frames", "1500", "--seed", "5"};
    }

    testsupport::TempDir dir;
    std::string data = dir.file("data");
    std::string store = data + "/UserDefault.sqlite";
};

// A launch on a read-only store plays from memory and makes nothing beside it; once the
// player makes it writable again, the next game saves its best there as always.
TEST_F(ReadOnlyStore, LeavesNoJournalBesideItAndSavesOnceItIsWritableAgain) {
    ASSERT_TRUE(proof::runSql(store, "INSERT OR REPLACE INTO settings VALUES('best-score', 2, 1)"));
    ASSERT_EQ(chmod(store.c_str(), 0444), 0);
    const std::string before = proof::readFile(store);

    const proof::HostRun readOnly = play(autoplay());
    ASSERT_EQ(readOnly.status, 0) << readOnly.err;
    EXPECT_NE(readOnly.err.find("the file is read-only"), std::string::npos) << readOnly.err;
    EXPECT_FALSE(proof::summaryOf(readOnly)["bestSaved"].GetBool());
    EXPECT_FALSE(fs::exists(store + "-wal"));
    EXPECT_FALSE(fs::exists(store + "-shm"));
    EXPECT_EQ(proof::readFile(store), before) << "left as it was";

    ASSERT_EQ(chmod(store.c_str(), 0644), 0);
    const proof::HostRun writable = play(autoplay());
    ASSERT_EQ(writable.status, 0) << writable.err;
    const int best = proof::bestOf(writable);
    EXPECT_GT(best, 1);
    EXPECT_TRUE(proof::summaryOf(writable)["bestSaved"].GetBool()) << writable.out;
    EXPECT_EQ(proof::querySql(store, "SELECT value FROM settings WHERE key = 'best-score'"),
              std::to_string(best));
}

// What a launch on a read-only store left behind before, or a game killed on a store whose
// journals someone then made read-only: the journal holds settings the store's file does not
// yet have. The next launch on the writable store makes the journals writable again (or, when
// they are another user's, replaces them with copies of its own), reads what they hold, and
// saves.
TEST_F(ReadOnlyStore, ReadOnlyJournalsBesideAWritableStoreAreMendedAndNothingInThemIsLost) {
    struct Case {
        const char* what;
        bool anotherUsers;
    };
    const Case cases[] = {{"the player's own", false}, {"another user's", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.anotherUsers && geteuid() != 0) {
            continue;  // only root can give a file away
        }
        // Settings committed into the journal only, as a kill leaves them: the store's file
        // is copied before the connection that wrote them checkpoints at its close.
        const std::string crash = dir.file(std::string("crash-") + (c.anotherUsers ? "b" : "a"));
        fs::create_directories(crash);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(store.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db,
                               "PRAGMA wal_autocheckpoint=0;"
                               "INSERT OR REPLACE INTO settings VALUES('best-score', 2, 1);"
                               "INSERT OR REPLACE INTO settings VALUES('only-in-journal', 1, "
                               "'kept');",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        for (const char* suffix : {"", "-wal", "-shm"}) {
            fs::copy_file(store + suffix, crash + "/UserDefault.sqlite" + suffix,
                          fs::copy_options::overwrite_existing);
        }
        sqlite3_close(db);
        for (const char* suffix : {"", "-wal", "-shm"}) {
            fs::copy_file(crash + "/UserDefault.sqlite" + suffix, store + suffix,
                          fs::copy_options::overwrite_existing);
        }
        ASSERT_GT(fs::file_size(store + "-wal"), 0u);
        for (const char* suffix : {"-wal", "-shm"}) {
            const std::string sidecar = store + suffix;
            if (c.anotherUsers) {
                ASSERT_EQ(chown(sidecar.c_str(), 65534, 65534), 0);
                ASSERT_EQ(chmod(sidecar.c_str(), 0644), 0);
            } else {
                ASSERT_EQ(chmod(sidecar.c_str(), 0444), 0);
            }
        }

        const proof::HostRun run = play(autoplay());
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_FALSE(fs::exists(store + "-wal")) << "closed cleanly";
        const int best = proof::bestOf(run);
        EXPECT_GT(best, 1);
        EXPECT_TRUE(proof::summaryOf(run)["bestSaved"].GetBool()) << run.out << run.err;
        EXPECT_EQ(proof::querySql(store, "SELECT value FROM settings WHERE key = 'best-score'"),
                  std::to_string(best));
        EXPECT_EQ(
            proof::querySql(store, "SELECT value FROM settings WHERE key = 'only-in-journal'"),
            "kept");
    }
}

}  // namespace
