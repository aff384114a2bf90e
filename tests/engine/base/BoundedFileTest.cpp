#include "engine/base/BoundedFile.h"

#include "support/TempDir.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>
#include <vector>

using engine::FileReadStatus;

namespace {

struct ReadCase {
    const char* what;
    std::string path;
    size_t maxBytes;
    FileReadStatus status;
    const char* says;  // part of the problem text; empty when the read succeeds
};

// Every kind of file a person can name where the game expects one of its own.
TEST(BoundedFile, TakesOnlyRegularFilesUpToTheCap) {
    testsupport::TempDir dir;
    const std::string small = dir.write("small.txt", "12345");
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string link = dir.file("link");
    ASSERT_EQ(symlink(small.c_str(), link.c_str()), 0);
    const ReadCase cases[] = {
        {"a small file", small, 100, FileReadStatus::Ok, ""},
        {"exactly the cap", small, 5, FileReadStatus::Ok, ""},
        {"one byte over the cap", small, 4, FileReadStatus::TooLarge, "larger than 4 bytes"},
        {"a link to a file", link, 100, FileReadStatus::Ok, ""},
        {"nothing there", dir.file("missing"), 100, FileReadStatus::Missing, "cannot open"},
        {"a folder", dir.path(), 100, FileReadStatus::NotRegular, "is a folder"},
        {"a FIFO nobody writes", fifo, 100, FileReadStatus::NotRegular, "not a regular file"},
        {"an endless device", "/dev/zero", 100, FileReadStatus::NotRegular, "not a regular file"},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A read that blocks fails here instead of stalling the suite: the FIFO gets a
        // writer, which lets a blocked open return.
        auto reading = std::async(std::launch::async, [&] {
            std::string text;
            std::string problem;
            const FileReadStatus status =
                engine::readBoundedFile(c.path, c.maxBytes, text, &problem);
            return std::make_pair(status, std::make_pair(text, problem));
        });
        if (reading.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            reading.wait();
            ::close(writer);
            ADD_FAILURE() << "the read blocked";
            continue;
        }
        const auto [status, result] = reading.get();
        const auto& [text, problem] = result;
        EXPECT_EQ(status, c.status);
        if (c.status == FileReadStatus::Ok) {
            EXPECT_EQ(text, "12345");
            EXPECT_TRUE(problem.empty()) << problem;
        } else {
            EXPECT_TRUE(text.empty());
            EXPECT_NE(problem.find(c.says), std::string::npos) << problem;
            EXPECT_NE(problem.find(c.path), std::string::npos) << problem;
        }
    }
}

// A file that grows after it was opened (a log, another program writing) is still cut at
// the cap: the size seen at open is no promise.
TEST(BoundedFile, AFileThatGrowsWhileReadIsCutAtTheCap) {
    testsupport::TempDir dir;
    const std::string path = dir.write("growing.txt", "abc");
    engine::BoundedFile file;
    ASSERT_EQ(file.open(path, 10), FileReadStatus::Ok);
    EXPECT_EQ(file.getSize(), 3u);
    dir.write("growing.txt", std::string(64, 'x'));  // rewritten in place, longer
    std::vector<char> buffer(100);
    size_t total = 0;
    FileReadStatus status = FileReadStatus::Ok;
    for (size_t got = 0; (got = file.read(buffer.data(), buffer.size(), status)) > 0;) {
        total += got;
    }
    EXPECT_EQ(status, FileReadStatus::TooLarge);
    EXPECT_LE(total, 10u);
    EXPECT_NE(file.getProblem().find("larger than 10 bytes"), std::string::npos);
}

}  // namespace
