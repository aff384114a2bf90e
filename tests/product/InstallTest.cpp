#include "support/ChildProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

const std::string kProgram = BRIMBLE_INSTALL_BINDIR "/brimble";
const std::string kLibrary = BRIMBLE_INSTALL_LIBDIR "/libbrimble.so";
const std::string kAssets = BRIMBLE_INSTALL_ASSETDIR;
const std::string kMetainfo = "share/metainfo/" BRIMBLE_APPSTREAM_ID ".metainfo.xml";

// `cmake --install` of the build tree (one component, or all) into a scratch folder.
testsupport::Finished install(const testsupport::TempDir& scratch, const std::string& prefix,
                              const std::string& component = "") {
    Launch launch;
    launch.program = BRIMBLE_CMAKE;
    launch.arguments = {"--install", BRIMBLE_BUILD_TREE, "--prefix", prefix};
    if (!component.empty()) {
        launch.arguments.insert(launch.arguments.end(), {"--component", component});
    }
    // The test tree has sanitizers on; installing it is refused unless asked for.
    launch.environment["BRIMBLE_INSTALL_SANITIZED"] = "1";
    return testsupport::run(launch, scratch, "install" + component);
}

// True for a program or library: the file starts with the ELF magic number.
bool isElf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char magic[4] = {};
    return in.read(magic, sizeof magic) && std::string(magic, 4) == "\177ELF";
}

// Every file under a folder, as paths relative to it.
std::vector<std::string> filesUnder(const fs::path& root) {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_directory()) {
            files.push_back(fs::relative(entry.path(), root).string());
        }
    }
    return files;
}

// One install of the build tree into a scratch prefix, then moved elsewhere: what works
// after the move depends on nothing but paths relative to the program.
class InstalledTree : public ::testing::Test {
protected:
    void SetUp() override {
        const auto result = install(scratch, scratch.file("staged"));
        ASSERT_EQ(result.status, 0) << result.out << result.err;
        fs::rename(scratch.file("staged"), scratch.file("moved"));
        prefix = scratch.file("moved");
    }

    Launch installed(std::vector<std::string> arguments) const {
        Launch launch;
        launch.program = prefix + "/" + kProgram;
        launch.arguments = std::move(arguments);
        launch.environment["HOME"] = scratch.file("home");
        launch.environment["XDG_DATA_HOME"] = std::nullopt;
        return launch;
    }

    testsupport::TempDir scratch;
    std::string prefix;
};

TEST_F(InstalledTree, HoldsTheGamesLayoutTheMenuEntryAndTheIcons) {
    for (const std::string& file : std::vector<std::string>{
             kProgram, kLibrary, std::string("share/applications/") + BRIMBLE_DESKTOP_ID,
             kAssets + "/common/fonts/CarterOne.ttf", kAssets + "/iphone6/egg.png",
             kAssets + "/common/sounds/main_game_bg.mp3"}) {
        EXPECT_TRUE(fs::is_regular_file(prefix + "/" + file)) << file;
    }
    for (uint32_t side : {16, 24, 32, 48, 64, 128, 256, 512}) {
        const std::string n = std::to_string(side);
        const auto size =
            pngSize(prefix + "/share/icons/hicolor/" + n + "x" + n + "/apps/brimble.png");
        EXPECT_EQ(size, std::make_pair(side, side)) << n << " px icon";
    }
    EXPECT_EQ(pngSize(prefix + "/" + kAssets + "/icons/brimble.png"), std::make_pair(128u, 128u));
    // The scalable icon is the same square page as the others, as a drawing.
    const std::string svg =
        testsupport::readFile(prefix + "/share/icons/hicolor/scalable/apps/brimble.svg");
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("width=\"512\" height=\"512\""), std::string::npos) << svg.substr(0, 300);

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

TEST_F(InstalledTree, CarriesTheLicencesTheHistoryAndTheSoftwareCentreEntry) {
    const std::string copyright = testsupport::readFile(prefix + "/share/doc/brimble/copyright");
    EXPECT_EQ(copyright.rfind("Format: https://www.debian.org/doc/packaging-manuals/"
                              "copyright-format/1.0/\n",
                              0),
              0u);
    for (const char* licence : {"\nLicense: Expat\n", "\nLicense: OFL-1.1\n"}) {
        EXPECT_NE(copyright.find(licence), std::string::npos) << licence;
    }
    // Compressed, with neither name nor time in the header (flags and mtime are zero).
    const std::string changelog = testsupport::readFile(prefix + "/share/doc/brimble/changelog.gz");
    ASSERT_GE(changelog.size(), 10u);
    EXPECT_EQ(changelog.substr(0, 2), "\x1f\x8b");
    EXPECT_EQ(changelog.substr(3, 5), std::string(5, '\0'));

    const std::string metainfo = testsupport::readFile(prefix + "/" + kMetainfo);
    for (const std::string& part :
         {std::string("<id>" BRIMBLE_APPSTREAM_ID "</id>"),
          std::string("<launchable type=\"desktop-id\">" BRIMBLE_DESKTOP_ID "</launchable>"),
          std::string("<release version=\"" BRIMBLE_EXPECTED_VERSION "\" date=\"20"),
          std::string("<content_rating type=\"oars-1.1\"")}) {
        EXPECT_NE(metainfo.find(part), std::string::npos) << part;
    }
    EXPECT_EQ(metainfo.find('@'), std::string::npos) << "a name the build did not fill in";
    // A software centre's own checker, as strict as the package's: a build without a web page
    // of its own must not name an empty home page or screenshots at no address.
    Launch validate;
    validate.program = BRIMBLE_APPSTREAMCLI;
    validate.arguments = {"validate", "--no-net", "--pedantic", prefix + "/" + kMetainfo};
    const auto checked = testsupport::run(validate, scratch, "appstream");
    EXPECT_EQ(checked.status, 0) << checked.out << checked.err;

    // The font's licence is in the copyright file; the assets hold only what the game reads.
    EXPECT_FALSE(fs::exists(prefix + "/" + kAssets + "/common/fonts/OFL.txt"));
    // What only a Debian package wants stays out of a plain install.
    EXPECT_FALSE(fs::exists(prefix + "/share/lintian"));
    EXPECT_FALSE(fs::exists(prefix + "/share/doc/brimble-data"));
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
    const std::string library = (fs::path(prefix) / BRIMBLE_INSTALL_BINDIR /
                                 fs::path(kLibrary).lexically_relative(BRIMBLE_INSTALL_BINDIR))
                                    .string();
    EXPECT_NE(linked.out.find("libbrimble.so => " + library), std::string::npos) << library << "\n"
                                                                                 << linked.out;
}

TEST(SanitizerTree, RefusesToInstallAndCopiesNothing) {
    if (!BRIMBLE_TREE_SANITIZED) {
        GTEST_SKIP() << "this build tree has no sanitizers";
    }
    testsupport::TempDir scratch;
    Launch install;
    install.program = BRIMBLE_CMAKE;
    install.arguments = {"--install", BRIMBLE_BUILD_TREE, "--prefix", scratch.file("prefix")};
    install.environment["BRIMBLE_INSTALL_SANITIZED"] = std::nullopt;
    const auto result = testsupport::run(install, scratch, "install");
    EXPECT_NE(result.status, 0);
    EXPECT_NE(result.err.find("sanitizers on"), std::string::npos) << result.out << result.err;
    EXPECT_NE(result.err.find("make play"), std::string::npos) << result.err;
    EXPECT_FALSE(fs::exists(scratch.file("prefix/" + kProgram)));
    EXPECT_FALSE(fs::exists(scratch.file("prefix/" + kLibrary)));
}

TEST_F(InstalledTree, ProgramWithoutItsAssetsNamesWhereItLooked) {
    fs::remove_all(prefix + "/" + kAssets);
    const auto result = testsupport::run(installed({"--headless", "--frames", "5"}), scratch);
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find(prefix + "/" + kAssets), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(prefix + "/" BRIMBLE_INSTALL_BINDIR "/assets"), std::string::npos)
        << result.err;
}

// The help (and the manual page made from it) tells where an installed program looks.
TEST_F(InstalledTree, HelpNamesWhereTheInstalledProgramLooksForItsAssets) {
    const auto help = testsupport::run(installed({"--help"}), scratch, "help");
    ASSERT_EQ(help.status, 0) << help.err;
    EXPECT_NE(help.out.find(BRIMBLE_ASSETS_FROM_PROGRAM), std::string::npos) << help.out;
    EXPECT_TRUE(
        fs::is_directory(fs::path(prefix) / BRIMBLE_INSTALL_BINDIR / BRIMBLE_ASSETS_FROM_PROGRAM));
}

// The two packages are made of the two install components: the program's holds none of the
// assets, and the data's, architecture-independent, holds no binary.
TEST(InstallComponents, SplitTheProgramFromItsData) {
    testsupport::TempDir scratch;
    ASSERT_EQ(install(scratch, scratch.file("program"), "program").status, 0);
    ASSERT_EQ(install(scratch, scratch.file("data"), "data").status, 0);

    const std::vector<std::string> programFiles = filesUnder(scratch.file("program"));
    EXPECT_TRUE(fs::is_regular_file(scratch.file("program/" + kProgram)));
    EXPECT_TRUE(fs::is_regular_file(scratch.file("program/" + kLibrary)));
    for (const std::string& file : programFiles) {
        EXPECT_NE(file.rfind(kAssets, 0), 0u) << file << " belongs to the data";
    }

    for (const std::string& file : filesUnder(scratch.file("data"))) {
        EXPECT_FALSE(isElf(scratch.file("data/" + file))) << file << " is a binary";
    }
    EXPECT_TRUE(fs::is_regular_file(scratch.file("data/" + kAssets + "/iphone6/nest.png")));
    EXPECT_TRUE(
        fs::is_regular_file(scratch.file("data/" + kAssets + "/common/fonts/CarterOne.ttf")));
}

// `make play && cmake --install build/play --prefix DIR`: the player's tree is built for
// the target make play builds, brimble_player, and its install needs nothing more; a tree
// that lacks a file the install copies (here the release history, as when only the program
// was built) is refused before anything is copied, naming the file and the fix.
TEST(PlayersInstall, WorksRightAfterWhatMakePlayBuildsAndRefusesAPartTreeWhole) {
    testsupport::TempDir scratch;
    const std::string changelog = BRIMBLE_BUILD_TREE "/packaging/changelog.gz";
    fs::remove(changelog);

    const auto refused = install(scratch, scratch.file("part"));
    EXPECT_NE(refused.status, 0);
    EXPECT_NE(refused.err.find("nothing installed"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find(changelog), std::string::npos) << refused.err;
    // CMake wraps a long message at its spaces, where the tree's path is long.
    std::string oneLine;
    std::istringstream words(refused.err);
    for (std::string word; words >> word;) {
        oneLine += word + " ";
    }
    EXPECT_NE(oneLine.find("--target brimble_player (make play does)"), std::string::npos)
        << refused.err;
    EXPECT_TRUE(!fs::exists(scratch.file("part")) || filesUnder(scratch.file("part")).empty())
        << "a refused install copies nothing";

    Launch build;
    build.program = BRIMBLE_CMAKE;
    build.arguments = {"--build", BRIMBLE_BUILD_TREE, "--target", "brimble_player"};
    const auto built = testsupport::run(build, scratch, "build", std::chrono::seconds(300));
    ASSERT_EQ(built.status, 0) << built.out << built.err;
    ASSERT_TRUE(fs::exists(changelog)) << "brimble_player makes what the install copies";

    const std::string prefix = scratch.file("home/.local");
    const auto installedTree = install(scratch, prefix);
    ASSERT_EQ(installedTree.status, 0) << installedTree.out << installedTree.err;
    for (const std::string& file : {kProgram, kLibrary, kAssets + "/iphone6/switch_off.png",
                                    std::string("share/applications/") + BRIMBLE_DESKTOP_ID,
                                    std::string("share/icons/hicolor/48x48/apps/brimble.png"),
                                    std::string("share/doc/brimble/changelog.gz")}) {
        EXPECT_TRUE(fs::is_regular_file(prefix + "/" + file)) << file;
    }
    Launch game;
    game.program = prefix + "/" + kProgram;
    game.arguments = {"--headless", "--frames", "30", "--autoplay"};
    game.environment["HOME"] = scratch.file("home");
    game.environment["XDG_DATA_HOME"] = std::nullopt;
    const auto played = testsupport::run(game, scratch, "installed-game");
    ASSERT_EQ(played.status, 0) << played.err;
    EXPECT_EQ(played.err, "") << "a quiet terminal";
    rapidjson::Document summary;
    summary.Parse(played.out.c_str());
    ASSERT_TRUE(summary.IsObject()) << played.out;
    EXPECT_EQ(summary["frames"].GetInt(), 30);
}

}  // namespace
