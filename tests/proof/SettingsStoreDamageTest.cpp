#include "ProofFixtures.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

namespace fs = std::filesystem;

namespace {

// stillHolds is null for an Opened store; the test calls it only for the other two outcomes.
struct StoreCase {
    const char* what;
    /// Puts the damage in place at the store's path (the data folder exists).
    std::function<void(const std::string& store)> damage;
    /// What a good game does with it.
    enum class Outcome { MovedAside, KeptInPlace, Opened } outcome;
    /// For a store moved aside or kept in place: checks that what it held is all still there
    /// (`original` is a copy of the damaged file as it was put in place, if it was a file).
    std::function<void(const std::string& kept, const std::string& original)> stillHolds;
};

// 5020 bytes that do not begin with SQLite's file header. They also serve as the damaged
// write-ahead log.
const std::string kGarbage = std::string(5000, '\x5a') + "not a settings store";

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// 400 padding rows of 200 characters push the store past 80000 bytes, so keeping 8192 leaves
// SQLite's header whole while most of the pages it counts are gone. The full file stays at scratch
// for the caller to remove.
std::string truncatedStore(const std::string& scratch) {
    // EXPECT, because gtest's ASSERT macros need a function that returns void.
    EXPECT_TRUE(proof::writeStore(scratch, 57, 400));
    std::string bytes = proof::readFile(scratch);
    EXPECT_GT(bytes.size(), 16384u);
    return bytes.substr(0, 8192);
}

const StoreCase kStoreCases[] = {
    {"garbage bytes", [](const std::string& store) { writeBytes(store, kGarbage); },
     StoreCase::Outcome::MovedAside,
     [](const std::string& kept, const std::string&) {
         EXPECT_EQ(proof::readFile(kept), kGarbage);
     }},
    {"another program's database",
     [](const std::string& store) {
         ASSERT_TRUE(proof::runSql(
             store, "CREATE TABLE notes(body TEXT); INSERT INTO notes VALUES('keep me');"));
     },
     StoreCase::Outcome::MovedAside,
     [](const std::string& kept, const std::string& original) {
         // querySql opens the file read-only, so this look does not disturb the byte comparison
         // after it.
         EXPECT_EQ(proof::querySql(kept, "SELECT body FROM notes"), "keep me");
         EXPECT_EQ(proof::readFile(kept), proof::readFile(original)) << "not a byte changed";
     }},
    {"a store cut short",
     [](const std::string& store) { writeBytes(store, truncatedStore(store + ".whole")); },
     StoreCase::Outcome::MovedAside,
     [](const std::string& kept, const std::string& original) {
         EXPECT_EQ(proof::readFile(kept).size(), 8192u);
         EXPECT_EQ(proof::readFile(kept), proof::readFile(original));
     }},
    {"our store with a settings table of another shape",
     [](const std::string& store) {
         // The ids match those writeStore sets, so the shape of the table is all that sets this
         // store apart.
         ASSERT_TRUE(proof::runSql(
             store,
             "PRAGMA application_id=1114795362; PRAGMA user_version=1;"
             "CREATE TABLE settings(k, v); INSERT INTO settings VALUES('best-score', 99);"));
     },
     StoreCase::Outcome::MovedAside,
     [](const std::string& kept, const std::string&) {
         EXPECT_EQ(proof::querySql(kept, "SELECT v FROM settings"), "99");
     }},
    {"a store whose key index is damaged",
     [](const std::string& store) {
         // Found by the settings-store fuzz target: every page reads, the rows are whole, but the
         // index on the key disagrees with them, so each read or save of a key fails.
         const std::string source = std::string(std::getenv("BRIMBLE_SOURCE_DIR")) +
                                    "/fuzz/corpus/settings_store/damaged-index";
         // The sample's folder comes from BRIMBLE_SOURCE_DIR, which has to be set in the
         // environment for this case.
         writeBytes(store, proof::readFile(source));
         ASSERT_GT(proof::readFile(store).size(), 4096u);
     },
     StoreCase::Outcome::MovedAside,
     [](const std::string& kept, const std::string& original) {
         EXPECT_EQ(proof::readFile(kept), proof::readFile(original));
         EXPECT_EQ(proof::querySql(kept, "SELECT count(*) FROM settings"), "5")
             << "every row is still there";
     }},
    {"a store from a newer version",
     [](const std::string& store) {
         // Only the version differs: writeStore makes version 1 and the next statement raises it
         // to 2.
         ASSERT_TRUE(proof::writeStore(store, 321));
         ASSERT_TRUE(proof::runSql(store, "PRAGMA user_version=2;"));
     },
     StoreCase::Outcome::KeptInPlace,
     [](const std::string& kept, const std::string& original) {
         EXPECT_EQ(proof::querySql(kept, "PRAGMA user_version"), "2");
         EXPECT_EQ(proof::querySql(kept, "SELECT value FROM settings WHERE key = 'best-score'"),
                   "321");
         EXPECT_EQ(proof::readFile(kept), proof::readFile(original))
             << "left for the newer build as it was";
     }},
    // SQLite cannot open a folder, which says nothing of damage: it stays where it is.
    {"a folder where the store belongs",
     [](const std::string& store) {
         fs::create_directories(store);
         writeBytes(store + "/inside.txt", "someone's file");
     },
     StoreCase::Outcome::KeptInPlace,
     [](const std::string& kept, const std::string&) {
         EXPECT_EQ(proof::readFile(kept + "/inside.txt"), "someone's file");
     }},
    // A FIFO would block SQLite's first read of it for ever.
    {"a FIFO where the store belongs",
     [](const std::string& store) { ASSERT_EQ(mkfifo(store.c_str(), 0600), 0); },
     StoreCase::Outcome::KeptInPlace,
     [](const std::string& kept, const std::string&) {
         // stat does not open the FIFO; reading it, as other cases do with their files, would
         // block.
         struct stat info {};
         ASSERT_EQ(stat(kept.c_str(), &info), 0);
         EXPECT_TRUE(S_ISFIFO(info.st_mode));
     }},
    {"a FIFO where the store's journal goes",
     [](const std::string& store) {
         // The store itself is good; the FIFO takes the name SQLite uses for its write-ahead log.
         ASSERT_TRUE(proof::writeStore(store, 57));
         ASSERT_EQ(mkfifo((store + "-wal").c_str(), 0600), 0);
     },
     StoreCase::Outcome::KeptInPlace,
     [](const std::string& kept, const std::string& original) {
         EXPECT_EQ(proof::readFile(kept), proof::readFile(original));
     }},
    {"a good store with a damaged journal beside it",
     [](const std::string& store) {
         // The 57 is in the main file, as writeStore uses no write-ahead log, and SQLite ignores a
         // log whose header is not valid.
         ASSERT_TRUE(proof::writeStore(store, 57));
         writeBytes(store + "-wal", kGarbage);
     },
     StoreCase::Outcome::Opened, nullptr},
};

// gtest finds this by argument type and would otherwise print the bytes of the struct.
void PrintTo(const StoreCase& c, std::ostream* os) {
    *os << c.what;
}

class DamagedStore : public ::testing::TestWithParam<StoreCase> {};

// The game starts on whatever it finds, plays, and keeps what it scores; what it found is
// never destroyed: a file it cannot use is moved aside whole, or left where it is.
TEST_P(DamagedStore, PlayGoesOnAndNothingFoundIsLost) {
    const StoreCase& c = GetParam();
    testsupport::TempDir dir;
    const std::string data = dir.file("data");
    fs::create_directories(data);
    const std::string store = data + "/UserDefault.sqlite";
    c.damage(store);
    // Left by truncatedStore; in the other cases there is nothing to remove, which is not an
    // error.
    fs::remove(store + ".whole");
    const std::string original = dir.file("original");
    // False for a folder or a FIFO, which copy_file does not accept. original then does not exist,
    // and the checks of those cases ignore it.
    if (fs::is_regular_file(store)) {
        fs::copy_file(store, original);
    }

    const std::vector<std::string> play{
        "--headless", "--autoplay", "--frames", "1500",     "--seed",
        "5",          "--data",     data,       "--assets", proof::builtAssets()};
    const proof::HostRun first = proof::runHost(play, dir);
    ASSERT_FALSE(first.hung) << c.what;
    ASSERT_EQ(first.status, 0) << c.what << "\n" << first.err;
    // bestOf gives -1 when there is no summary, so a run that printed none fails here too.
    const int best = proof::bestOf(first);
    EXPECT_GT(best, 0) << c.what << ": the bot scored";

    const std::vector<std::string> moved =
        proof::filesStartingWith(data, "UserDefault.sqlite.broken-");
    switch (c.outcome) {
    case StoreCase::Outcome::MovedAside: {
        EXPECT_NE(first.err.find("UserDefault: \"" + store + "\" is not a valid settings store"),
                  std::string::npos)
            << c.what << ": one line says what was found and where it went\n"
            << first.err;
        // ASSERT, since moved[0] is read next; two files would mean that more than one was moved
        // aside.
        ASSERT_EQ(moved.size(), 1u) << c.what;
        EXPECT_NE(first.err.find(moved[0]), std::string::npos)
            << c.what << ": the line names the new place";
        c.stillHolds(moved[0], original);
        break;
    }
    case StoreCase::Outcome::KeptInPlace:
        EXPECT_TRUE(moved.empty()) << c.what;
        EXPECT_NE(first.err.find("UserDefault: cannot use \"" + store + "\""), std::string::npos)
            << first.err;
        c.stillHolds(store, original);
        break;
    case StoreCase::Outcome::Opened:
        EXPECT_TRUE(moved.empty()) << c.what;
        // If the stored 57 were ignored and the bot scored 12, best would be 12 and fail here.
        EXPECT_GE(best, 57) << c.what << ": the stored best was read";
        break;
    }

    // A single frame without --autoplay leaves no time to score, so a best reported by this run
    // has to come from disk.
    const proof::HostRun again = proof::runHost(
        {"--headless", "--frames", "1", "--data", data, "--assets", proof::builtAssets()}, dir);
    ASSERT_EQ(again.status, 0) << again.err;
    if (c.outcome == StoreCase::Outcome::KeptInPlace) {
        // This build cannot write into it, so it keeps playing from memory, and says so again.
        EXPECT_NE(again.err.find("UserDefault: cannot use \"" + store + "\""), std::string::npos)
            << again.err;
        c.stillHolds(store, original);
    } else {
        EXPECT_EQ(proof::bestOf(again), best)
            << c.what << ": the best scored on top of it was kept";
        EXPECT_EQ(again.err.find("UserDefault:"), std::string::npos)
            << c.what << ": the fresh store is sound\n"
            << again.err;
    }
}

INSTANTIATE_TEST_SUITE_P(Proof, DamagedStore, ::testing::ValuesIn(kStoreCases),
                         [](const ::testing::TestParamInfo<StoreCase>& info) {
                             std::string name;
                             // Test names may hold only letters, digits and underscores: "another
                             // program's database" becomes another_program_s_database. The cast
                             // keeps negative char values out of isalnum, where they are
                             // undefined.
                             for (const char* p = info.param.what; *p; ++p) {
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             }
                             return name;
                         });

// A best that is not an int (text, a blob, a number beyond an int: a store edited by hand,
// a bug of an older build) is no best: the game starts from 0, and the best it scores is
// written over it, really: the summary's "bestSaved" and the next start agree with the file.
TEST(DamagedBest, IsReplacedByTheNextBestAndTheSummarySaysSoTruly) {
    for (const char* value : {"'nine hundred'", "x'00ff'", "2147483648", "99999999999"}) {
        SCOPED_TRACE(value);
        testsupport::TempDir dir;
        const std::string data = dir.file("data");
        fs::create_directories(data);
        const std::string store = data + "/UserDefault.sqlite";
        ASSERT_TRUE(proof::writeStore(store, 1));
        ASSERT_TRUE(proof::runSql(store, std::string("UPDATE settings SET value = ") + value +
                                             " WHERE key = 'best-score'"));
        const proof::HostRun played =
            proof::runHost({"--headless", "--autoplay", "--frames", "1500", "--seed", "5", "--data",
                            data, "--assets", proof::builtAssets()},
                           dir);
        ASSERT_EQ(played.status, 0) << played.err;
        const int best = proof::bestOf(played);
        EXPECT_GT(best, 0);
        rapidjson::Document summary = proof::summaryOf(played);
        ASSERT_TRUE(summary.HasMember("bestSaved")) << played.out;
        EXPECT_TRUE(summary["bestSaved"].GetBool()) << played.out;
        EXPECT_EQ(proof::querySql(store,
                                  "SELECT typeof(value) || ' ' || value FROM settings "
                                  "WHERE key = 'best-score'"),
                  "integer " + std::to_string(best));
        const proof::HostRun again = proof::runHost(
            {"--headless", "--frames", "1", "--data", data, "--assets", proof::builtAssets()}, dir);
        ASSERT_EQ(again.status, 0) << again.err;
        EXPECT_EQ(proof::bestOf(again), best);
    }
}

// path also builds the obstacle, so it has to be called before the game runs.
struct FolderCase {
    const char* what;
    std::function<std::string(const testsupport::TempDir& dir)> path;
};

// Root is not stopped by permission bits, so the folders here are ones nobody can make.
TEST(UnwritableDataFolder, IsOneLineNamingItAndExitOneWithNothingWritten) {
    const FolderCase cases[] = {
        {"under a regular file",
         [](const testsupport::TempDir& dir) { return dir.write("a-file", "x") + "/data"; }},
        {"a regular file itself",
         [](const testsupport::TempDir& dir) { return dir.write("plain", "keep"); }},
        {"on a file system nobody writes",
         [](const testsupport::TempDir&) { return std::string("/proc/brimble-data"); }},
    };
    for (const FolderCase& c : cases) {
        testsupport::TempDir dir;
        const std::string path = c.path(dir);
        const proof::HostRun run = proof::runHost(
            {"--headless", "--autoplay", "--data", path, "--assets", proof::builtAssets()}, dir);
        EXPECT_EQ(run.status, 1) << c.what << run.err;
        // Compares the whole of stderr, so one extra line fails the test.
        EXPECT_EQ(run.err, "brimble: data folder is not writable: " + path + "\n") << c.what;
        EXPECT_TRUE(run.out.empty()) << c.what;
    }
    // The loop checks only the exit code and the output; this run repeats the second case to read
    // the file's content afterwards.
    testsupport::TempDir dir;
    const std::string plain = dir.write("plain", "keep");
    proof::runHost({"--headless", "--data", plain, "--assets", proof::builtAssets()}, dir);
    EXPECT_EQ(proof::readFile(plain), "keep") << "the file in the way is untouched";
}

}  // namespace
