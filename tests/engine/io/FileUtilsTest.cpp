/*
 * Checks how files are found and read and how the writable folder is set up, using real files in a
 * temporary folder. The fixture points the one shared `FileUtils` at that folder with two search
 * paths and resets it afterwards, because its settings outlive a test. Most tests write files
 * first and then compare the paths or contents that come back. The last two need no fixture: they
 * compute the default folders from the environment and from the program's own location.
 */
#include "engine/io/FileUtils.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

using engine::FileUtils;

namespace {

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failure here ends the set-up at once, before an empty path could be made the resource
        // root; the test body is then skipped, but `TearDown` still runs.
        ASSERT_FALSE(m_dir.path().empty());
        m_files->setResourceRoot(m_dir.path());
        m_files->setSearchPaths({"common", "iphone6"});
    }
    // The instance is shared by the whole process, so without this reset the next test would start
    // with this one's folders.
    void TearDown() override {
        m_files->setResourceRoot("");
        m_files->setSearchPaths({});
        m_files->setWritablePath("");
    }

    testsupport::TempDir m_dir;
    FileUtils* m_files = FileUtils::getInstance();
};

// One file name, the places where it is written and the place where it should be found. An empty
// `expectedFolder` means the root itself, which is not the same as null.
struct SearchCase {
    const char* name;
    bool inCommon;
    bool inProfile;
    bool inRoot;
    const char* expectedFolder;  // relative to the root; null when nothing should be found
};

TEST_F(FileUtilsTest, SearchesPathsInOrderThenTheResourceRoot) {
    const SearchCase cases[] = {
        {"everywhere.png", true, true, true, "common/"},
        {"profile-and-root.png", false, true, true, "iphone6/"},
        {"common-only.png", true, false, false, "common/"},
        {"root-only.png", false, false, true, ""},
        {"sounds/egg.mp3", true, true, false, "common/"},
        {"nowhere.png", false, false, false, nullptr},
    };
    // All files are written before the first lookup, so each search sees the full set of folders.
    for (const SearchCase& c : cases) {
        if (c.inCommon)
            m_dir.write(std::string("common/") + c.name, "c");
        if (c.inProfile)
            m_dir.write(std::string("iphone6/") + c.name, "p");
        if (c.inRoot)
            m_dir.write(c.name, "r");
    }
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A name found in the profile folder gives root + "/" + "iphone6/" + name; an empty folder
        // gives root + "/" + name. Null gives "", which is also what a failed lookup returns.
        std::string expected =
            c.expectedFolder ? m_dir.path() + "/" + c.expectedFolder + c.name : "";
        EXPECT_EQ(m_files->fullPathForFilename(c.name), expected);
        EXPECT_EQ(m_files->isFileExist(c.name), c.expectedFolder != nullptr);
    }
}

TEST_F(FileUtilsTest, SettingSearchPathsReplacesTheList) {
    m_dir.write("common/a.png", "a");
    // The file lies in "common", which the new list leaves out. Had the list been extended, the
    // lookup below would find it.
    m_files->setSearchPaths({"iphone6"});
    EXPECT_EQ(m_files->getSearchPaths(), std::vector<std::string>{"iphone6"});
    EXPECT_EQ(m_files->fullPathForFilename("a.png"), "");
}

TEST_F(FileUtilsTest, AbsolutePathsAreTakenAsTheyAre) {
    testsupport::TempDir elsewhere;
    std::string outside = elsewhere.write("outside.png", "x");
    elsewhere.write("extra/only-here.png", "x");
    // The second search path is absolute and lies outside the resource root, so it must be used as
    // it stands and not be joined to the root.
    m_files->setSearchPaths({"common", elsewhere.file("extra")});

    EXPECT_EQ(m_files->fullPathForFilename(outside), outside);
    // An absolute path is still checked for existence: a missing file gives "" and not the path
    // itself.
    EXPECT_EQ(m_files->fullPathForFilename(elsewhere.file("missing.png")), "");
    EXPECT_EQ(m_files->fullPathForFilename("only-here.png"), elsewhere.file("extra/only-here.png"));
}

TEST_F(FileUtilsTest, FoldersAndEmptyNamesAreNotFiles) {
    // "common" is a search path, so "fonts" does lead to something on disk; it is refused for
    // being a folder.
    std::filesystem::create_directories(m_dir.file("common/fonts"));
    EXPECT_FALSE(m_files->isFileExist("fonts"));
    EXPECT_EQ(m_files->fullPathForFilename("fonts"), "");
    EXPECT_FALSE(m_files->isFileExist(""));
    EXPECT_FALSE(m_files->isFileExist(m_dir.path()));
}

TEST_F(FileUtilsTest, ReadsWholeFilesAsBytesAndText) {
    // The length is passed because of the zero byte inside; without it the string would stop after
    // four bytes. With the padding the file holds 200008 bytes.
    std::string bytes("\x89PNG\0\r\n\xff", 8);
    bytes += std::string(200000, 'z');  // more than one read chunk
    std::string full = m_dir.write("iphone6/blob.bin", bytes);
    m_dir.write("common/empty.txt", "");

    std::vector<unsigned char> data = m_files->getDataFromFile("blob.bin");
    EXPECT_EQ(std::string(data.begin(), data.end()), bytes);
    // Reads by full path, where the line above went through the search paths.
    EXPECT_EQ(m_files->getStringFromFile(full), bytes);

    testsupport::LogCapture log;
    // An empty file and a missing one both give an empty result, so callers who must tell them
    // apart need `isFileExist`.
    EXPECT_TRUE(m_files->getDataFromFile("empty.txt").empty());
    EXPECT_TRUE(m_files->getDataFromFile("missing.bin").empty());
    EXPECT_EQ(m_files->getStringFromFile("missing.bin"), "");
    EXPECT_TRUE(log.lines().empty()) << "a plain miss is not an error";
}

struct WritableCase {
    const char* given;
    const char* expected;
};

TEST_F(FileUtilsTest, WritablePathEndsWithSeparatorAndIsCreated) {
    const WritableCase cases[] = {
        {"data", "data/"},
        {"with-slash/", "with-slash/"},
        {"deep/er/still", "deep/er/still/"},
    };
    for (const WritableCase& c : cases) {
        SCOPED_TRACE(c.given);
        m_files->setWritablePath(m_dir.file(c.given));
        // The folder must exist once this returns. "data" gains a slash and "with-slash/" keeps
        // its single one.
        std::string writable = m_files->getWritablePath();
        EXPECT_EQ(writable, m_dir.file(c.expected));
        EXPECT_TRUE(std::filesystem::is_directory(writable));
        EXPECT_EQ(m_files->getWritablePath(), writable) << "asking again changes nothing";
    }
}

TEST_F(FileUtilsTest, RelativeFoldersAreMadeAbsolute) {
    std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(m_dir.path());
    m_files->setWritablePath("rel");
    m_files->setResourceRoot("res");
    // Switching back before asking shows that relative names are tied to the folder that was
    // current when they were set, not when they are read.
    std::filesystem::current_path(before);

    EXPECT_EQ(m_files->getWritablePath(), m_dir.file("rel/"));
    EXPECT_EQ(m_files->getResourceRoot(), m_dir.file("res"));
}

TEST_F(FileUtilsTest, UnusableWritablePathIsEmptyWithOneLogLine) {
    std::string blocker = m_dir.write("blocker", "a file where the folder should be");
    testsupport::LogCapture log;

    m_files->setWritablePath("");
    EXPECT_EQ(m_files->getWritablePath(), "");
    EXPECT_TRUE(log.lines().empty()) << "not set is not an error";

    // Neither can become a folder: the first is a regular file and the second would need that file
    // as its parent.
    for (const std::string& bad : {blocker, blocker + "/below"}) {
        SCOPED_TRACE(bad);
        // Clearing makes the counts below apply to this path alone.
        log.clear();
        m_files->setWritablePath(bad);
        EXPECT_EQ(m_files->getWritablePath(), "");
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.countContaining({bad}), 1u);
    }
}

// Sets an environment variable, or unsets it when `value` is null, and puts the earlier state back
// when it goes out of scope. The name is kept as a pointer, so it must outlive the object; the
// uses here pass literals.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        // Copied before the change below, since `setenv` may invalidate the pointer that `getenv`
        // returned.
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    // Empty means the variable was not set, which differs from being set to an empty string.
    std::optional<std::string> m_old;
};

TEST(FileUtilsDefaults, WritablePathFollowsTheXdgDataDirectory) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/xdg/data", "/home/egg", "/xdg/data/nestgame/"},
        {"relative/ignored", "/home/egg", "/home/egg/.local/share/nestgame/"},
        {nullptr, "/home/egg/", "/home/egg/.local/share/nestgame/"},
        {nullptr, nullptr, ""},
    };
    // An absolute XDG folder wins and a relative one is passed over in favour of HOME. A slash at
    // the end of HOME is not doubled, and with neither variable the answer is "".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // Both guards end with each round, so every case starts from the real environment.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(FileUtils::getDefaultWritablePath("nestgame"), c.expected)
            << "the folder is the one the host names, the engine has none of its own";
    }
}

TEST(FileUtilsDefaults, ResourceRootIsBesideTheProgram) {
    // The link names the running program on Linux, so the expected folder does not depend on the
    // current directory.
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe");
    EXPECT_EQ(FileUtils::getDefaultResourceRoot(), (program.parent_path() / "assets").string());
}

}  // namespace
