#include "sdk/gpg/ScoreStore.h"

#include "services/LogLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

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
