#include "support/ChildProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using testsupport::Launch;

namespace {

// Width and height from a PNG's header; zeros when the file is not a PNG.
std::pair<uint32_t, uint32_t> pngSize(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char header[24] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header) || header[1] != 'P' ||
        header[2] != 'N' || header[3] != 'G') {
        return {0, 0};
    }
    auto word = [&](int at) {
        return uint32_t(header[at]) << 24 | uint32_t(header[at + 1]) << 16 |
               uint32_t(header[at + 2]) << 8 | uint32_t(header[at + 3]);
    };
    return {word(16), word(20)};
}

// One install of the build tree into a scratch prefix, then moved elsewhere: what works
// after the move depends on nothing but paths relative to the program.
class InstalledTree : public ::testing::Test {
protected:
    void SetUp() override {
        Launch install;
        install.program = BRIMBLE_CMAKE;
        install.arguments = {"--install", BRIMBLE_BUILD_TREE, "--prefix", scratch.file("staged")};
        const auto result = testsupport::run(install, scratch, "install");
        ASSERT_EQ(result.status, 0) << result.out << result.err;
        fs::rename(scratch.file("staged"), scratch.file("moved"));
        prefix = scratch.file("moved");
    }

    Launch installed(std::vector<std::string> arguments) const {
        Launch launch;
        launch.program = prefix + "/bin/brimble";
        launch.arguments = std::move(arguments);
        launch.environment["HOME"] = scratch.file("home");
        launch.environment["XDG_DATA_HOME"] = std::nullopt;
        return launch;
    }

    testsupport::TempDir scratch;
    std::string prefix;
};

TEST_F(InstalledTree, HoldsTheProgramItsLibraryTheMenuEntryAndTheIcons) {
    for (const char* file :
         {"bin/brimble", "lib/brimble/libbrimble.so", "share/applications/brimble.desktop",
          "share/brimble/assets/common/fonts/CarterOne.ttf",
          "share/brimble/assets/iphone6/egg.png"}) {
        EXPECT_TRUE(fs::is_regular_file(prefix + "/" + file)) << file;
    }
    for (uint32_t side : {16, 24, 32, 48, 64, 128, 256, 512}) {
        const std::string n = std::to_string(side);
        const auto size =
            pngSize(prefix + "/share/icons/hicolor/" + n + "x" + n + "/apps/brimble.png");
        EXPECT_EQ(size, std::make_pair(side, side)) << n << " px icon";
    }
    EXPECT_EQ(pngSize(prefix + "/share/brimble/assets/icons/brimble.png"),
              std::make_pair(128u, 128u));

    // The entry must pass the desktop's own checker and name what was installed.
    Launch validate;
    validate.program = BRIMBLE_DESKTOP_FILE_VALIDATE;
    validate.arguments = {prefix + "/share/applications/brimble.desktop"};
    const auto checked = testsupport::run(validate, scratch, "validate");
    EXPECT_EQ(checked.status, 0) << checked.out << checked.err;
    EXPECT_EQ(checked.out + checked.err, "");
    const std::string entry = testsupport::readFile(prefix + "/share/applications/brimble.desktop");
    EXPECT_NE(entry.find("\nExec=brimble\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nIcon=brimble\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nName=Brimble\n"), std::string::npos) << entry;
}

TEST_F(InstalledTree, ProgramRunsFromAMovedPrefixOnItsInstalledAssetsAndLibrary) {
    const auto version = testsupport::run(installed({"--version"}), scratch, "version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "brimble " BRIMBLE_EXPECTED_VERSION "\n");

    const auto played =
        testsupport::run(installed({"--headless", "--frames", "5"}), scratch, "play");
    ASSERT_EQ(played.status, 0) << played.err;
    rapidjson::Document summary;
    summary.Parse(played.out.c_str());
    ASSERT_TRUE(summary.IsObject()) << played.out;
    EXPECT_TRUE(summary["profile"].IsString()) << played.out;
    EXPECT_EQ(summary["frames"].GetInt(), 5);
    // No --data: the default folder under the (scratch) home.
    EXPECT_TRUE(fs::exists(scratch.file("home/.local/share/brimble/UserDefault.sqlite")));

    // The library is the installed one, not the build tree's. The program's own loader lists
    // what it links, as ldd has it do, on any processor (ldd itself knows only the build
    // machine's).
    Launch ldd = installed({});
    if (testsupport::testEmulator()) {
        // The emulator is a program of the build machine and would take the variable for
        // itself; qemu-user hands QEMU_SET_ENV's to the emulated program alone.
        ldd.environment["QEMU_SET_ENV"] = "LD_TRACE_LOADED_OBJECTS=1";
    } else {
        ldd.environment["LD_TRACE_LOADED_OBJECTS"] = "1";
    }
    const auto linked = testsupport::run(ldd, scratch, "ldd");
    ASSERT_EQ(linked.status, 0) << linked.err;
    EXPECT_NE(linked.out.find("libbrimble.so => " + prefix + "/bin/../lib/brimble/libbrimble.so"),
              std::string::npos)
        << linked.out;
}

TEST_F(InstalledTree, ProgramWithoutItsAssetsNamesWhereItLooked) {
    fs::remove_all(prefix + "/share/brimble/assets");
    const auto result = testsupport::run(installed({"--headless", "--frames", "5"}), scratch);
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find(prefix + "/share/brimble/assets"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(prefix + "/bin/assets"), std::string::npos) << result.err;
}

}  // namespace
