#include "sdk/gpg/ScoreStore.h"

#include "services/LogLines.h"
#include "support/ChildProcess.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Runs `call` with a deadline, so a call that blocks fails the test instead of stalling the
// suite; `unblock` is run first if it does, to let it end.
template <typename Call, typename Unblock>
bool finishesWithin(std::chrono::milliseconds deadline, Call call, Unblock unblock) {
    auto running = std::async(std::launch::async, call);
    if (running.wait_for(deadline) == std::future_status::ready) {
        running.get();
        return true;
    }
    unblock();
    running.wait();
    return false;
}

}  // namespace

TEST(ScoreStore, DamagedLinesAreSkippedAndTheOthersKept) {
    testsupport::TempDir dir;
    {
        std::ofstream out(folderOf(dir) + "gpg-leaderboards.txt");
        out << "Good 5\nbad line here\nAlso 7\nNeg -3\n\nHuge 99999999999999999999999\n"
               "bad;id 4\nGood 2\n";
    }
    testsupport::LogCapture log;
    gpg::ScoreStore store;
    store.open(folderOf(dir));
    EXPECT_EQ(store.best("Good"), 5u);
    EXPECT_EQ(store.best("Also"), 7u);
    for (const char* id : {"bad", "Neg", "Huge", "bad;id"}) {
        EXPECT_FALSE(store.best(id).has_value()) << id;
    }
    EXPECT_EQ(linesStartingWith(log, "W/gpg:").size(), 5u);
}

TEST(ScoreStore, RefusesIdsThatCouldBreakTheFile) {
    testsupport::TempDir dir;
    gpg::ScoreStore store;
    store.open(folderOf(dir));
    const std::string refused[] = {"",           "has space",          "new\nline",
                                   "semi;colon", std::string(65, 'a'), std::string("nul\0id", 6)};
    testsupport::LogCapture log;
    for (const auto& id : refused) {
        EXPECT_FALSE(store.submit(id, 10)) << id;
        EXPECT_FALSE(store.best(id).has_value());
    }
    size_t refusals = 0;
    for (const auto& line : log.lines()) {
        refusals += line.find("refused") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(refusals, std::size(refused));
    EXPECT_TRUE(store.submit("CgkI0000000000EAIQAQ", 10));
    EXPECT_TRUE(store.submit(std::string(64, 'a'), 10));
}

TEST(ScoreStore, AFailedWriteIsReportedAndKeepsTheScoreInMemory) {
    testsupport::TempDir dir;
    gpg::ScoreStore store;
    store.open(folderOf(dir) + "missing/");
    testsupport::LogCapture log;
    EXPECT_FALSE(store.submit("Board", 8));
    EXPECT_EQ(store.best("Board"), 8u);
    EXPECT_TRUE(anyLineContains(log, "could not write"));
}

// A game on a full disk fails every score's write the same way: one line says so, and one
// more how many times it failed, when the store is flushed at the end.
TEST(ScoreStore, AWriteFailingAgainAndAgainIsLoggedOnceThenCounted) {
    testsupport::TempDir dir;
    gpg::ScoreStore store;
    store.open(folderOf(dir) + "missing/");
    testsupport::LogCapture log;
    for (uint64_t score = 1; score <= 50; ++score) {
        EXPECT_FALSE(store.submit("Board", score));
    }
    EXPECT_EQ(log.countContaining({"could not write"}), 1u);
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(log.countContaining({"could not write"}), 2u);
    EXPECT_EQ(log.countContaining({"E/gpg: 50 more like it: could not write", "missing"}), 1u);
    EXPECT_EQ(store.best("Board"), 50u);
}

TEST(ScoreStore, WritesLeaveNoTemporaryFileBehind) {
    testsupport::TempDir dir;
    gpg::ScoreStore store;
    store.open(folderOf(dir));
    ASSERT_TRUE(store.submit("Board", 8));
    ASSERT_TRUE(store.submit("Board", 3));  // lower: the stored 8 stands
    EXPECT_EQ(store.best("Board"), 8u);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folderOf(dir))) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    // The lock file stays: removing it could let two games lock different files.
    EXPECT_EQ(names,
              (std::vector<std::string>{"gpg-leaderboards.txt", "gpg-leaderboards.txt.lock"}));
}

TEST(ScoreStore, TwoGamesOnOneFolderKeepEachOthersBestScores) {
    testsupport::TempDir dir;
    gpg::ScoreStore first;
    gpg::ScoreStore second;
    first.open(folderOf(dir));
    second.open(folderOf(dir));  // both read the folder before either writes
    ASSERT_TRUE(first.submit("Board", 9));
    ASSERT_TRUE(second.submit("Other", 4));
    ASSERT_TRUE(second.submit("Board", 7));  // lower than what the first game wrote
    gpg::ScoreStore reader;
    reader.open(folderOf(dir));
    EXPECT_EQ(reader.best("Board"), 9u);
    EXPECT_EQ(reader.best("Other"), 4u);
}

// A FIFO or an endless file where the scores belong must not stall the game, nor a huge
// file fill its memory: such a file is left as it is, and the scores stay in memory.
TEST(ScoreStore, AScoreFileThatIsNoFileOrTooLargeIsLeftAloneAndScoresStayInMemory) {
    for (const char* kind : {"fifo", "huge"}) {
        SCOPED_TRACE(kind);
        testsupport::TempDir dir;
        const std::string path = folderOf(dir) + "gpg-leaderboards.txt";
        if (std::string(kind) == "fifo") {
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        } else {
            dir.write("gpg-leaderboards.txt", "Board 5\n");
            ASSERT_EQ(truncate(path.c_str(), 256LL * 1024 * 1024), 0);  // sparse: costs no disk
        }
        testsupport::LogCapture log;
        gpg::ScoreStore store;
        const bool answered = finishesWithin(
            5s,
            [&] {
                store.open(folderOf(dir));
                store.submit("Board", 9);
            },
            [&] {
                // A writer lets a blocked open of the FIFO return; a plain file in its place
                // keeps the next open from blocking again.
                const int writer = ::open(path.c_str(), O_RDWR);
                dir.write("plain", "");
                std::filesystem::rename(dir.file("plain"), path);
                ::close(writer);
            });
        ASSERT_TRUE(answered) << "the store blocked on the file";
        EXPECT_EQ(store.best("Board"), 9u);
        EXPECT_TRUE(anyLineContains(log, path)) << "a warning names the file";
        EXPECT_TRUE(anyLineContains(log, "in memory"));
        struct stat info {};
        ASSERT_EQ(stat(path.c_str(), &info), 0);
        EXPECT_EQ(std::string(kind) == "fifo", S_ISFIFO(info.st_mode)) << "left as it was";
        EXPECT_EQ(std::string(kind) == "huge", info.st_size == 256LL * 1024 * 1024);
    }
}

// A second game stopped (a debugger, a closed lid) while it holds the file's lock: the game
// waits a bounded time once, keeps its score in memory, does not wait again while the lock
// is held, and writes everything at its first chance once the lock is free.
TEST(ScoreStore, AStoppedGameHoldingTheLockCostsOneBoundedWaitAndLosesNoScore) {
    testsupport::TempDir dir;
    testsupport::TempDir scratch;
    testsupport::Launch launch;
    launch.program = BRIMBLE_LOCK_HOLDER_PATH;
    launch.arguments = {"flock", folderOf(dir) + "gpg-leaderboards.txt.lock"};
    testsupport::Child holder(launch, scratch, "holder");
    ASSERT_TRUE(holder.waitForOutput("locked"))
        << testsupport::readFile(scratch.file("holder.err"));
    ASSERT_TRUE(holder.signal(SIGSTOP));

    gpg::ScoreStore store;
    store.setLockWait(300ms);
    store.open(folderOf(dir));
    testsupport::LogCapture log;
    const auto unblock = [&] { holder.kill(); };
    auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(finishesWithin(
        10s, [&] { EXPECT_FALSE(store.submit("Board", 9)); }, unblock))
        << "the submit waited for the stopped game";
    EXPECT_GE(std::chrono::steady_clock::now() - started, 250ms) << "it gave the lock a chance";
    started = std::chrono::steady_clock::now();
    ASSERT_TRUE(finishesWithin(
        10s, [&] { EXPECT_FALSE(store.submit("Other", 4)); }, unblock));
    EXPECT_LT(std::chrono::steady_clock::now() - started, 250ms) << "no second wait";
    EXPECT_EQ(store.best("Board"), 9u);
    EXPECT_EQ(store.best("Other"), 4u);
    EXPECT_EQ(log.countContaining({"locked"}), 1u) << "said once";

    ASSERT_TRUE(holder.signal(SIGCONT));
    holder.kill();
    EXPECT_TRUE(store.submit("Board", 10));
    gpg::ScoreStore reader;
    reader.open(folderOf(dir));
    EXPECT_EQ(reader.best("Board"), 10u);
    EXPECT_EQ(reader.best("Other"), 4u) << "the score kept in memory was written too";
}

namespace {

// Days in UTC, whatever zone the machine is in: the store groups bests by the local day.
class ScoreDays : public ::testing::Test {
protected:
    void SetUp() override {
        const char* zone = std::getenv("TZ");
        m_zone = zone != nullptr ? std::optional<std::string>(zone) : std::nullopt;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void TearDown() override {
        if (m_zone) {
            setenv("TZ", m_zone->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

    static constexpr int64_t kDay = 24 * 60 * 60;
    // 2027-01-04T10:00:00Z
    static constexpr int64_t kMonday = 1799056800;

    std::string fileText() const {
        std::ifstream in(folderOf(m_dir) + "gpg-leaderboards.txt");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    testsupport::TempDir m_dir;
    std::optional<std::string> m_zone;
};

std::vector<std::pair<uint64_t, int64_t>> days(const gpg::ScoreStore& store, const char* id) {
    std::vector<std::pair<uint64_t, int64_t>> out;
    for (const gpg::ScoreRecord& record : store.history(id)) {
        out.emplace_back(record.score, record.setAt);
    }
    return out;
}

}  // namespace

TEST_F(ScoreDays, EachDayKeepsItsBestAndWhenTheFileHasThemAfterTheBests) {
    int64_t now = kMonday;
    gpg::ScoreStore store;
    store.setClock([&] { return now; });
    store.open(folderOf(m_dir));
    ASSERT_TRUE(store.submit("Board", 3));
    now += 300;
    ASSERT_TRUE(store.submit("Board", 5));  // the same day: the day's best rises
    now += kDay;
    ASSERT_TRUE(store.submit("Board", 8));
    now += 60;
    ASSERT_TRUE(store.submit("Board", 6));  // below the best: no change
    EXPECT_EQ(days(store, "Board"), (std::vector<std::pair<uint64_t, int64_t>>{
                                        {8, kMonday + 300 + kDay}, {5, kMonday + 300}}));
    EXPECT_EQ(fileText(), "Board 8\nBoard 5 2027-01-04T10:05:00Z\nBoard 8 2027-01-05T10:05:00Z\n");

    gpg::ScoreStore reader;
    reader.open(folderOf(m_dir));
    EXPECT_EQ(reader.best("Board"), 8u);
    EXPECT_EQ(days(reader, "Board"), days(store, "Board"));
}

TEST_F(ScoreDays, AFileWithoutDatesIsReadAsBeforeAndItsBestShownUndated) {
    std::ofstream(folderOf(m_dir) + "gpg-leaderboards.txt") << "Board 12\nOther 4\n";
    int64_t now = kMonday;
    gpg::ScoreStore store;
    store.setClock([&] { return now; });
    store.open(folderOf(m_dir));
    EXPECT_EQ(store.best("Board"), 12u);
    EXPECT_EQ(days(store, "Board"), (std::vector<std::pair<uint64_t, int64_t>>{{12, 0}}));
    EXPECT_TRUE(store.history("None").empty());

    ASSERT_TRUE(store.submit("Board", 13));
    EXPECT_EQ(days(store, "Board"), (std::vector<std::pair<uint64_t, int64_t>>{{13, kMonday}}));
    EXPECT_EQ(fileText(), "Board 13\nOther 4\nBoard 13 2027-01-04T10:00:00Z\n");
    EXPECT_EQ(store.leaderboards(), (std::vector<std::string>{"Board", "Other"}));
}

TEST_F(ScoreDays, TwoGamesOnOneFolderKeepEachOthersDaysAndDamagedDatesAreSkipped) {
    int64_t firstNow = kMonday;
    int64_t secondNow = kMonday + 2 * kDay;
    gpg::ScoreStore first;
    gpg::ScoreStore second;
    first.setClock([&] { return firstNow; });
    second.setClock([&] { return secondNow; });
    first.open(folderOf(m_dir));
    second.open(folderOf(m_dir));
    ASSERT_TRUE(first.submit("Board", 9));
    ASSERT_TRUE(second.submit("Board", 11));
    gpg::ScoreStore reader;
    reader.open(folderOf(m_dir));
    EXPECT_EQ(days(reader, "Board"),
              (std::vector<std::pair<uint64_t, int64_t>>{{11, kMonday + 2 * kDay}, {9, kMonday}}));

    std::ofstream(folderOf(m_dir) + "gpg-leaderboards.txt", std::ios::app)
        << "Board 20 2027-13-01T00:00:00Z\nBoard 21 yesterday\nBoard 22 2027-01-09T10:00:00\n";
    testsupport::LogCapture log;
    gpg::ScoreStore damaged;
    damaged.open(folderOf(m_dir));
    EXPECT_EQ(damaged.best("Board"), 11u) << "a line that cannot be read gives no score";
    EXPECT_EQ(days(damaged, "Board").size(), 2u);
    EXPECT_EQ(linesStartingWith(log, "W/gpg:").size(), 3u);
}

TEST_F(ScoreDays, OnlyTheNewestHundredDaysAreKept) {
    int64_t now = kMonday;
    gpg::ScoreStore store;
    store.setClock([&] { return now; });
    store.open(folderOf(m_dir));
    for (uint64_t score = 1; score <= 150; ++score, now += kDay) {
        ASSERT_TRUE(store.submit("Board", score));
    }
    const std::vector<gpg::ScoreRecord> kept = store.history("Board");
    ASSERT_EQ(kept.size(), gpg::ScoreStore::kMaxHistory);
    EXPECT_EQ(kept.front().score, 150u);
    EXPECT_EQ(kept.back().score, 51u);
}
