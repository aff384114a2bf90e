/*
 * Runs the kit demo program as a separate process and checks its messages, its exit status, the
 * files it leaves and the picture it draws. runDemo() points the program's usual writing places
 * into the scratch folder, and contentsOf() then lists them, so a stray file shows up as an
 * unexpected name. The last test also runs the game itself and compares the two screenshots pixel
 * by pixel.
 */
#include "engine/io/Image.h"
#include "support/ChildProcess.h"
#include "support/HostProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Every run gets a home, a data folder and a temporary folder of its own, so the test sees
// everything the program writes.
class KitDemoProgram : public ::testing::Test {
protected:
    testsupport::Finished runDemo(std::vector<std::string> arguments) const {
        testsupport::Launch launch;
        launch.program = BRIMBLE_KIT_DEMO_PATH;
        launch.arguments = std::move(arguments);
        // The variables are set on this launch alone, so the test process keeps its own
        // environment.
        launch.environment["HOME"] = scratch.file("home");
        launch.environment["XDG_DATA_HOME"] = scratch.file("xdg");
        launch.environment["TMPDIR"] = scratch.file("tmp");
        return testsupport::run(launch, scratch, "demo", std::chrono::seconds(60));
    }

    // The folders must exist before a run: contentsOf() iterates them without an error code, so a
    // missing one would throw instead of counting as empty.
    void SetUp() override {
        for (const char* folder : {"home", "xdg", "tmp", "out"}) {
            fs::create_directories(scratch.file(folder));
        }
    }

    // Names in `folder`, and below it.
    static std::set<std::string> contentsOf(const std::string& folder) {
        // Folders are listed too: a file "work/a.png" gives both "work" and "work/a.png". A set
        // makes comparisons independent of the order in which the directory is read.
        std::set<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            names.insert(fs::relative(entry.path(), folder).string());
        }
        return names;
    }

    testsupport::TempDir scratch;
};

TEST_F(KitDemoProgram, BadOptionsOrAMissingAssetFolderAreOneClearLine) {
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"--bogus"},
                                               {"--frames"},
                                               {"--frames", "0"},
                                               {"--frames=x"},
                                               {"--headless=1"},
                                               {"stray"},
                                               {"--work", ""}}) {
        const testsupport::Finished result = runDemo(arguments);
        EXPECT_EQ(result.status, 2) << arguments[0];
        EXPECT_NE(result.err.find("usage: brimble-kit-demo"), std::string::npos) << result.err;
    }
    // Well-formed options with an unusable folder give status 1 and a single line, not the 2 and
    // usage text of the cases above.
    const std::string missing = scratch.file("no-such-assets");
    const testsupport::Finished result = runDemo({"--headless", "--assets", missing});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
              "brimble-kit-demo: asset folder not found: " + missing + "; pass --assets DIR\n");

    const testsupport::Finished help = runDemo({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* option :
         {"--headless", "--frames", "--screenshot", "--work", "--assets", "--help"}) {
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    }
}

// Without --work the pictures go to a temporary folder that is gone at the end; nothing
// reaches the home, the data folder or anywhere else.
TEST_F(KitDemoProgram, LeavesNothingBehindButItsScreenshot) {
    const std::string shot = scratch.file("out/kit.png");
    const testsupport::Finished result =
        runDemo({"--headless", "--frames", "40", "--screenshot", shot});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(contentsOf(scratch.file("out")), std::set<std::string>{"kit.png"});
    EXPECT_TRUE(contentsOf(scratch.file("tmp")).empty());
    EXPECT_TRUE(contentsOf(scratch.file("home")).empty());
    EXPECT_TRUE(contentsOf(scratch.file("xdg")).empty());
}

TEST_F(KitDemoProgram, KeepsItsPicturesInTheFolderItIsGiven) {
    // SetUp() creates "out" but not "out/work", so the program has to make the folder itself.
    const std::string work = scratch.file("out/work");
    const testsupport::Finished result = runDemo({"--headless", "--frames", "5", "--work", work});
    ASSERT_EQ(result.status, 0) << result.err;
    // The whole set is compared, so an extra picture fails the test just as a missing one does.
    EXPECT_EQ(contentsOf(work),
              (std::set<std::string>{"kit-demo-avatar-1.png", "kit-demo-avatar-2.png",
                                     "kit-demo-avatar-3.png", "kit-demo-circle.png",
                                     "kit-demo-exit.png", "kit-demo-panel.png"}));
    EXPECT_TRUE(contentsOf(scratch.file("tmp")).empty());
}

// The same frame of the game's home screen and of the demo: most pixels differ.
TEST_F(KitDemoProgram, ShowsTheKitNotTheGame) {
    const std::string kit = scratch.file("out/kit.png");
    const std::string home = scratch.file("out/home.png");
    ASSERT_EQ(runDemo({"--headless", "--frames", "40", "--screenshot", kit}).status, 0);
    const testsupport::HostRun game = testsupport::runHost(
        {"--headless", "--frames", "40", "--seed", "3", "--screenshot", home, "--data",
         scratch.file("data"), "--assets", testsupport::builtAssets()},
        scratch);
    ASSERT_EQ(game.status, 0) << game.err;

    engine::Image a;
    engine::Image b;
    ASSERT_TRUE(a.initWithImageFile(kit));
    ASSERT_TRUE(b.initWithImageFile(home));
    // The loop below indexes both pictures by the size of the first, so unequal sizes must stop
    // the test here.
    ASSERT_EQ(a.getWidth(), b.getWidth());
    ASSERT_EQ(a.getHeight(), b.getHeight());
    const size_t pixels = static_cast<size_t>(a.getWidth()) * a.getHeight();
    size_t differing = 0;
    // A pixel takes four bytes; the first three are compared and the fourth is left out.
    for (size_t i = 0; i < pixels * 4; i += 4) {
        int distance = 0;
        for (size_t c = 0; c < 3; ++c) {
            distance += std::abs(a.getData()[i + c] - b.getData()[i + c]);
        }
        // The three channel differences are added up, and a pixel counts from 31 on. Differences
        // of 10, 10 and 10 make 30 and are ignored, while 11, 10 and 10 count.
        differing += distance > 30 ? 1 : 0;
    }
    // More than a quarter of the pixels must differ: of 100 pixels, 26 are enough and 25 are not.
    EXPECT_GT(differing, pixels / 4) << "the demo looks like the home screen";
}

}  // namespace
