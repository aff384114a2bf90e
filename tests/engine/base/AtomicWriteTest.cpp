#include "engine/base/AtomicWrite.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string contentsOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// The file is replaced whole, and nothing but the file is left in its folder, also when
// an earlier run left a FIFO (which would block an open for writing) under the temporary name.
TEST(AtomicWrite, ReplacesTheFileWholeAndLeavesNothingElse) {
    testsupport::TempDir dir;
    const std::string path = dir.write("scores.txt", "old");
    const std::string stale = path + ".tmp." + std::to_string(::getpid());
    ASSERT_EQ(mkfifo(stale.c_str(), 0600), 0);
    std::string problem;
    ASSERT_TRUE(engine::writeFileAtomically(path, "new text", 8, &problem)) << problem;
    EXPECT_EQ(contentsOf(path), "new text");
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1u);
}

TEST(AtomicWrite, AFileThatCannotBeWrittenIsNamedAndLeavesNothing) {
    testsupport::TempDir dir;
    const std::string path = dir.file("no-such-folder/scores.txt");
    std::string problem;
    EXPECT_FALSE(engine::writeFileAtomically(path, "x", 1, &problem));
    EXPECT_NE(problem.find(path), std::string::npos) << problem;
    EXPECT_NE(problem.find("No such file or directory"), std::string::npos) << problem;
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
