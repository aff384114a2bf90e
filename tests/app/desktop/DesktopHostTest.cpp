#include "support/ChildProcess.h"
#include "support/HostProcess.h"
#include "support/TempDir.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testsupport::HostRun;
using testsupport::runHost;

// GoogleTest builds a new fixture object for each test, so no test sees the data folder or
// screenshots of another.
class DesktopHost : public ::testing::Test {
protected:
    // Appends a data folder inside `dir` and the built assets after the caller's own options. The
    // list is taken by value, so the caller's copy stays as it was.
    std::vector<std::string> withData(std::vector<std::string> arguments) const {
        arguments.push_back("--data");
        arguments.push_back(dir.file("data"));
        arguments.push_back("--assets");
        arguments.push_back(testsupport::builtAssets());
        return arguments;
    }

    testsupport::TempDir dir;
};

TEST_F(DesktopHost, BadOptionsPrintTheUsageAndExitWithTwo) {
    // Each inner list is a whole command line. They are passed without withData(), because its
    // "--data" would follow the lone "--frame" and the value would no longer be missing. No list
    // may be empty, since arguments[0] labels the failures.
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},         {"--frame"},       {"--frame", "720"},  {"--frame", "0x100"},
        {"--frame", "-5x9"}, {"--frames", "0"}, {"--frames", "ten"}, {"--seed", "-1"},
        {"--headless=yes"},  {"stray"},         {"--data", ""},      {"--frame", "99999x10"},
        {"--kit-demo"},  // now a program of its own, brimble-kit-demo
    };
    for (const auto& arguments : cases) {
        const HostRun result = runHost(arguments, dir);
        EXPECT_EQ(result.status, 2) << arguments[0];
        EXPECT_NE(result.err.find("usage: brimble"), std::string::npos) << arguments[0];
    }
}

TEST_F(DesktopHost, MissingAssetsOrAnUnwritableDataFolderIsOneLineAndExitOne) {
    const std::string missing = dir.file("no-such-assets");
    // The data folder named here is usable, which leaves the assets as the only reason to fail.
    // Standard error is compared as a whole, so one extra line of output fails the test too.
    HostRun result = runHost({"--headless", "--assets", missing, "--data", dir.file("data")}, dir);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "brimble: asset folder not found: " + missing + "\n");

    // A path below a regular file can't become a folder for any user, whereas permission bits
    // would not stop root. The existing `dir` serves as the asset folder, so the run gets as far
    // as the data folder check.
    const std::string blocked = dir.write("a-file", "x") + "/data";
    result = runHost({"--headless", "--assets", dir.path(), "--data", blocked}, dir);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "brimble: data folder is not writable: " + blocked + "\n");
}

TEST_F(DesktopHost, HeadlessRunPrintsOneJsonSummaryAndSavesTheLastFrame) {
    const std::string shot = dir.file("last.png");
    const HostRun result = runHost(withData({"--headless", "--frame", "1080x2340", "--frames", "12",
                                             "--seed", "7", "--screenshot", shot}),
                                   dir);
    ASSERT_EQ(result.status, 0) << result.err;
    ASSERT_FALSE(result.out.empty());
    // The first line feed must also be the last byte. Empty output has to be ruled out before
    // this: size() - 1 would wrap round to npos, equal to what find() returns, and the check would
    // pass.
    EXPECT_EQ(result.out.find('\n'), result.out.size() - 1) << "one line";
    rapidjson::Document summary;
    summary.Parse(result.out.c_str());
    ASSERT_FALSE(summary.HasParseError()) << result.out;
    EXPECT_EQ(summary["frames"].GetInt(), 12);
    EXPECT_EQ(summary["frame"][0].GetInt(), 1080);
    EXPECT_EQ(summary["frame"][1].GetInt(), 2340);
    // Only the presence of these members is checked. HasMember() is used because operator[] on an
    // absent member trips an assertion inside rapidjson.
    for (const char* member : {"design", "visible", "contentScale", "profile", "searchPaths",
                               "scene", "state", "score", "best", "egg"}) {
        EXPECT_TRUE(summary.HasMember(member)) << member;
    }
    // The test only names this folder and does not create it, so finding it shows that the program
    // did.
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("data")));

    // IMG_Load returns null on failure, and otherwise a surface that the caller must free. The
    // picture must have the size given to --frame, 1080 by 2340.
    SDL_Surface* picture = IMG_Load(shot.c_str());
    ASSERT_NE(picture, nullptr) << "no PNG at " << shot;
    EXPECT_EQ(picture->w, 1080);
    EXPECT_EQ(picture->h, 2340);
    SDL_FreeSurface(picture);
}

TEST_F(DesktopHost, AHeadlessRunDrawsEveryFrameOnlyWhenAsked) {
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        int drawn;
    };
    // `drawn` is the expected framesDrawn. The 30 of the last case must stay equal to the --frames
    // value in the loop below.
    const Case cases[] = {
        {"nothing asked", {}, 0},
        {"a screenshot: its frame", {"--screenshot", dir.file("shot.png")}, 1},
        {"every frame", {"--draw-every-frame"}, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> arguments{"--headless", "--frames", "30", "--seed", "2"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const HostRun result = runHost(withData(arguments), dir);
        ASSERT_EQ(result.status, 0) << result.err;
        rapidjson::Document summary;
        summary.Parse(result.out.c_str());
        ASSERT_FALSE(summary.HasParseError()) << result.out;
        EXPECT_EQ(summary["framesDrawn"].GetInt(), c.drawn);
        // With nothing drawn there is no time to report: the member is null, and reading it as a
        // number below would be wrong.
        if (c.drawn == 0) {
            EXPECT_TRUE(summary["firstFrameNs"].IsNull());
            continue;
        }
        ASSERT_TRUE(summary["firstFrameNs"].IsInt64());
        ASSERT_TRUE(summary["lastFrameNs"].IsInt64());
        EXPECT_LE(summary["firstFrameNs"].GetInt64(), summary["lastFrameNs"].GetInt64());
        // A single drawn frame is both first and last, so the two times are equal. With 30 drawn
        // frames they must differ, which makes both sides of the comparison false.
        EXPECT_EQ(summary["firstFrameNs"].GetInt64() == summary["lastFrameNs"].GetInt64(),
                  c.drawn == 1);
    }
}

// A screenshot that cannot be written (a full disk, here a file-size limit of 64 KiB; a
// missing folder) is an error naming the path, and leaves no file, whole or partial.
TEST_F(DesktopHost, AScreenshotThatCannotBeWrittenIsAnErrorAndLeavesNoFile) {
    const struct {
        const char* what;
        std::string shot;
        long long fileSizeLimit;  // 0: none
    } cases[] = {
        {"a full disk", dir.file("full.png"), 64 * 1024},
        {"a missing folder", dir.file("no-such-folder/shot.png"), 0},
    };
    // The launch is built by hand here instead of through runHost(), so that the file-size limit
    // can be put around it.
    for (const auto& c : cases) {
        testsupport::Launch launch;
        launch.program = BRIMBLE_HOST_PATH;
        launch.arguments = withData({"--headless", "--frames", "12", "--screenshot", c.shot});
        if (c.fileSizeLimit > 0) {
            launch = testsupport::withFileSizeLimit(launch, c.fileSizeLimit);
        }
        const testsupport::Finished run = testsupport::run(launch, dir);
        EXPECT_EQ(run.status, 1) << c.what << "\n" << run.err;
        EXPECT_NE(run.err.find("brimble: cannot write the screenshot: " + c.shot),
                  std::string::npos)
            << c.what << "\n"
            << run.err;
        EXPECT_FALSE(std::filesystem::exists(c.shot)) << c.what;
        // Looks for the name anywhere in an entry, so a leftover such as "full.png.part" is caught
        // as well as the file itself.
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            EXPECT_EQ(entry.path().filename().string().find("full.png"), std::string::npos)
                << c.what << ": left " << entry.path();
        }
    }
}

// A window asked for where no display answers (DISPLAY unset, wrong, or garbage, as ssh or
// sudo leave it): SDL would fall back to drawing off screen, and the game would play unseen
// and, without --frames, never end. It says what to do instead and plays nothing.
TEST_F(DesktopHost, AWindowWithoutADisplayIsAnErrorSayingWhatToDo) {
    const struct {
        const char* what;
        std::optional<std::string> display;
        std::optional<std::string> driver;  // none: SDL picks as it would
        const char* said;
    } cases[] = {
        {"DISPLAY unset", std::nullopt, std::nullopt, "DISPLAY is unset"},
        {"DISPLAY garbage", std::string("garbage\x1b[2J"), std::nullopt,
         "DISPLAY=\"garbage\\x1b[2J\""},
        {"no server at DISPLAY", std::string(":65299"), std::nullopt, "DISPLAY=\":65299\""},
        {"X11 asked for, no server", std::string(":65299"), std::string("x11"),
         "SDL video cannot start"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::Launch launch = testsupport::hostLaunch(withData({"--frames", "30"}));
        launch.environment["SDL_VIDEODRIVER"] = c.driver;
        launch.environment["WAYLAND_DISPLAY"] = std::nullopt;
        launch.environment["DISPLAY"] = c.display;
        const HostRun run = testsupport::run(launch, dir, "no-display");
        ASSERT_FALSE(run.hung);
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_NE(run.err.find("no display to show a window on"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("set DISPLAY to a running X server, or pass --headless"),
                  std::string::npos)
            << run.err;
        EXPECT_FALSE(std::filesystem::exists(dir.file("data/window.txt")));
        EXPECT_TRUE(run.out.empty()) << run.out;
    }
}

// A machine with a display named but no session bus (ssh -X, sudo, a container): SDL starts
// D-Bus, whose library leaks once trying to start a bus through X11. That is the system's,
// suppressed with its reason in the tests' environment (tests/support/lsan-suppressions.txt),
// so the leak check still holds the game's own memory to account there.
TEST_F(DesktopHost, ADisplayWithoutASessionBusLeavesTheLeakCheckClean) {
    testsupport::Launch launch = testsupport::hostLaunch(withData({"--headless", "--frames", "3"}));
    launch.environment["DISPLAY"] = ":65299";
    launch.environment["DBUS_SESSION_BUS_ADDRESS"] = std::nullopt;
    const HostRun run = testsupport::run(launch, dir, "no-bus");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.find("LeakSanitizer"), std::string::npos) << run.err;
}

TEST_F(DesktopHost, TheReadmeListsEveryOptionOfTheUsageLine) {
    // The help gives each its own line (DataFolderTest checks that); the README's table of
    // options must not fall behind it.
    const HostRun help = runHost({"--help"}, dir);
    EXPECT_EQ(help.status, 0);
    const std::string usage = help.out.substr(0, help.out.find('\n'));
    ASSERT_EQ(usage.rfind("usage: brimble ", 0), 0u) << help.out;
    std::ifstream readmeFile(std::string(std::getenv("BRIMBLE_SOURCE_DIR")) + "/README.md");
    const std::string readme((std::istreambuf_iterator<char>(readmeFile)),
                             std::istreambuf_iterator<char>());
    int options = 0;
    for (size_t at = usage.find("--"); at != std::string::npos; at = usage.find("--", at + 2)) {
        const size_t end = usage.find_first_of(" ]=", at);
        const std::string option = usage.substr(at, end - at);
        ++options;
        if (option != "--") {
            const bool row = readme.find("| `" + option + "`") != std::string::npos ||
                             readme.find("| `" + option + " ") != std::string::npos;
            EXPECT_TRUE(row) << option << " has a row in the README's table of options";
        }
    }
    EXPECT_GE(options, 16);
    // And the table lists no option the program refuses (the kit demo's is its own program's).
    for (size_t at = readme.find("\n| `--"); at != std::string::npos;
         at = readme.find("\n| `--", at + 1)) {
        const size_t start = at + 4;
        const std::string option = readme.substr(start, readme.find_first_of(" `", start) - start);
        if (option != "--") {
            EXPECT_NE(usage.find("[" + option), std::string::npos)
                << "the README lists " << option << ", which the program does not take";
        }
    }
    const HostRun version = runHost({"--version"}, dir);
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("brimble ", 0), 0u);
}

TEST_F(DesktopHost, PlayGamesSignsInAndKeepsTheBestScoreInTheDataFolder) {
    const HostRun result = runHost(
        withData({"--headless", "--autoplay", "--frames", "3600", "--seed", "1", "--verbose"}),
        dir);
    ASSERT_EQ(result.status, 0) << result.err;
    rapidjson::Document summary;
    summary.Parse(result.out.c_str());
    ASSERT_FALSE(summary.HasParseError()) << result.out;
    const int best = summary["best"].GetInt();
    ASSERT_GE(best, 2) << "the bot should score";
    EXPECT_NE(result.err.find("You are logged in!"), std::string::npos) << result.err;

    std::ifstream file(dir.file("data/gpg-leaderboards.txt"));
    ASSERT_TRUE(file.good()) << "no leaderboard file";
    std::string id;
    long long score = -1;
    ASSERT_TRUE(static_cast<bool>(file >> id >> score));
    EXPECT_FALSE(id.empty());
    EXPECT_EQ(score, best) << "the leaderboard keeps the best, written before the program ended";
}

// The bot's scores are not the player's: without --data it plays in a folder of its own,
// as a replay does, and the player's folder is neither made nor changed.
TEST_F(DesktopHost, TheBotLeavesThePlayersDataAlone) {
    const std::map<std::string, std::optional<std::string>> environment = {
        {"XDG_DATA_HOME", dir.file("xdg")}, {"HOME", dir.path()}};
    const std::vector<std::string> bot = {
        "--headless", "--autoplay", "--frames", "3600",
        "--seed",     "1",          "--assets", testsupport::builtAssets()};
    const HostRun played = runHost(bot, dir, std::chrono::seconds(60), environment);
    ASSERT_EQ(played.status, 0) << played.err;
    rapidjson::Document summary;
    summary.Parse(played.out.c_str());
    ASSERT_FALSE(summary.HasParseError()) << played.out;
    ASSERT_GE(summary["best"].GetInt(), 2) << "the bot scored, somewhere";
    EXPECT_FALSE(std::filesystem::exists(dir.file("xdg/brimble"))) << "the player's folder";

    // A player's game first: its folder and best, then the bot again beside it.
    const HostRun player =
        runHost({"--headless", "--frames", "30", "--assets", testsupport::builtAssets()}, dir,
                std::chrono::seconds(60), environment);
    ASSERT_EQ(player.status, 0) << player.err;
    const std::string store = dir.file("xdg/brimble/UserDefault.sqlite");
    ASSERT_TRUE(std::filesystem::exists(store));
    const auto before = std::filesystem::last_write_time(store);
    const HostRun again = runHost(bot, dir, std::chrono::seconds(60), environment);
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(std::filesystem::last_write_time(store), before);
    EXPECT_FALSE(std::filesystem::exists(dir.file("xdg/brimble/gpg-leaderboards.txt")));
    const HostRun after =
        runHost({"--headless", "--frames", "1", "--assets", testsupport::builtAssets()}, dir,
                std::chrono::seconds(60), environment);
    rapidjson::Document playerSummary;
    playerSummary.Parse(after.out.c_str());
    ASSERT_FALSE(playerSummary.HasParseError()) << after.out;
    EXPECT_EQ(playerSummary["best"].GetInt(), 0) << "the player's best is the player's";
}

// Share saves the score card where the player keeps pictures: the folder xdg-user-dir names,
// else ~/Pictures, else the data folder. The game is the README's pictures' game, which ends
// by frame 700; the share button of its game-over screen is pressed at frame 780.
TEST_F(DesktopHost, ShareSavesTheScoreCardInThePlayersPicturesFolder) {
    const std::string script = dir.write(
        "share.txt",
        "60 tap 187 290\n200 tap 187 300\n245 tap 187 300\n298 tap 187 300\n455 tap 187 300\n"
        "499 tap 187 300\n555 tap 187 300\n640 tap 187 300\n780 tap 284 187\n");
    const struct {
        const char* what;
        bool configured;    // user-dirs.dirs names ~/Bilder
        bool pictures;      // ~/Pictures exists
        bool program;       // xdg-user-dir is on the PATH
        const char* where;  // under the test's folder
    } cases[] = {
        {"xdg-user-dir's folder", true, true, true, "home/Bilder"},
        {"~/Pictures, none set up", false, true, true, "home/Pictures"},
        {"~/Pictures, no xdg-user-dir", true, true, false, "home/Pictures"},
        {"the data folder", false, false, true, "data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir.file("home"));
        std::filesystem::remove_all(dir.file("data"));
        std::filesystem::create_directories(dir.file("home/Bilder"));
        if (c.pictures) {
            std::filesystem::create_directories(dir.file("home/Pictures"));
        }
        if (c.configured) {
            dir.write("home/.config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
        }
        const std::string path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
        const std::map<std::string, std::optional<std::string>> environment = {
            {"HOME", dir.file("home")},
            {"XDG_CONFIG_HOME", std::nullopt},
            {"PATH", c.program ? path : dir.file("no-programs")}};
        const HostRun run = runHost(withData({"--headless", "--seed", "1", "--frame", "720x1280",
                                              "--frames", "800", "--script", script}),
                                    dir, std::chrono::seconds(60), environment);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find("\"state\":\"Over\",\"score\":6"), std::string::npos) << run.out;
        EXPECT_TRUE(
            std::filesystem::exists(dir.file(std::string(c.where) + "/brimble-score-6.png")))
            << c.where;
        EXPECT_EQ(run.err, "") << "a saved card is no warning";
        SDL_Surface* card =
            IMG_Load(dir.file(std::string(c.where) + "/brimble-score-6.png").c_str());
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->w, 720);
        EXPECT_EQ(card->h, 1280);
        SDL_FreeSurface(card);
    }
}

namespace {

std::string sourceFile(const std::string& relative) {
    std::ifstream in(std::string(std::getenv("BRIMBLE_SOURCE_DIR")) + "/" + relative);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The text of section `name` of the manual page's sources ("[CONTROLS]" to the next "[").
std::string manualSection(const std::string& name) {
    const std::string page = sourceFile("packaging/brimble.h2m.in");
    const size_t start = page.find("[" + name + "]");
    if (start == std::string::npos) {
        return "";
    }
    const size_t end = page.find("\n[", start + 1);
    std::string section = page.substr(start, end == std::string::npos ? end : end - start);
    // roff writes a minus as "\-".
    for (size_t at = section.find("\\-"); at != std::string::npos; at = section.find("\\-", at)) {
        section.erase(at, 1);
    }
    return section;
}

}  // namespace

// The manual page says what the README's controls table says, control for control.
TEST_F(DesktopHost, TheManualPageListsEveryControlOfTheReadme) {
    const std::string readme = sourceFile("README.md");
    const size_t table = readme.find("\n## Controls");
    ASSERT_NE(table, std::string::npos) << "the README has a Controls section";
    const std::string controls = manualSection("CONTROLS");
    ASSERT_FALSE(controls.empty());
    int rows = 0;
    std::istringstream lines(readme.substr(table, readme.find("\n## ", table + 1) - table));
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("| ", 0) != 0 || line.rfind("| input", 0) == 0) {
            continue;
        }
        const std::string input = line.substr(2, line.find(" |", 2) - 2);
        ++rows;
        EXPECT_NE(controls.find("\n.B " + input + "\n"), std::string::npos)
            << "the manual page's CONTROLS has no \"" << input << "\"";
    }
    EXPECT_GE(rows, 7);
}

// Every file a game writes in its data folder, and the score card, is named in the manual's
// FILES: a windowed game (SDL's dummy driver) that plays, shares and ends.
TEST_F(DesktopHost, TheManualPageNamesEveryFileTheGameWrites) {
    const std::string script = dir.write(
        "share.txt",
        "60 tap 187 290\n200 tap 187 300\n245 tap 187 300\n298 tap 187 300\n455 tap 187 300\n"
        "499 tap 187 300\n555 tap 187 300\n640 tap 187 300\n780 tap 284 187\n");
    const std::map<std::string, std::optional<std::string>> environment = {
        {"SDL_VIDEODRIVER", std::string("dummy")}, {"HOME", dir.file("home")}};
    const HostRun run = runHost(withData({"--seed", "1", "--frame", "720x1280", "--frames", "800",
                                          "--script", script, "--summary"}),
                                dir, std::chrono::seconds(60), environment);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string files = manualSection("FILES");
    ASSERT_FALSE(files.empty());
    std::vector<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(dir.file("data"))) {
        std::string name = entry.path().filename().string();
        written.push_back(name);
        // A number in a name (a score, a process) is N in the page.
        std::string general;
        for (size_t i = 0; i < name.size(); ++i) {
            if (std::isdigit(static_cast<unsigned char>(name[i])) == 0) {
                general += name[i];
            } else if (general.empty() || general.back() != 'N') {
                general += 'N';
            }
        }
        EXPECT_NE(files.find(general), std::string::npos) << name << " (as " << general << ")";
    }
    for (const char* expected :
         {"UserDefault.sqlite", "window.txt", "gpg-leaderboards.txt", "brimble-score-6.png"}) {
        EXPECT_NE(std::find(written.begin(), written.end(), expected), written.end())
            << expected << " was written";
    }
}

// Without an ad network the home screen shows no banner; --ad-placeholder draws the
// development placeholder where a phone's banner would be, and changes nothing else.
TEST_F(DesktopHost, TheAdPlaceholderIsDrawnOnlyWhenAskedFor) {
    SDL_Surface* shots[2] = {nullptr, nullptr};
    for (const bool placeholder : {false, true}) {
        std::vector<std::string> arguments = {"--headless",
                                              "--frames",
                                              "60",
                                              "--seed",
                                              "3",
                                              "--screenshot",
                                              dir.file(placeholder ? "with.png" : "without.png")};
        if (placeholder) {
            arguments.push_back("--ad-placeholder");
        }
        const HostRun run = runHost(withData(arguments), dir);
        ASSERT_EQ(run.status, 0) << run.err;
        shots[placeholder ? 1 : 0] =
            IMG_Load(dir.file(placeholder ? "with.png" : "without.png").c_str());
        ASSERT_NE(shots[placeholder ? 1 : 0], nullptr);
    }
    // 720 x 1280 on a 375-point design: the banner is the lowest 113 pixels (375 x 58.6).
    int bannerDifferences = 0;
    int otherDifferences = 0;
    for (int y = 0; y < 1280; y += 4) {
        for (int x = 0; x < 720; x += 4) {
            Uint32 a = 0;
            Uint32 b = 0;
            SDL_Surface* without = shots[0];
            SDL_Surface* with = shots[1];
            const int bytes = without->format->BytesPerPixel;
            std::memcpy(&a, static_cast<Uint8*>(without->pixels) + y * without->pitch + x * bytes,
                        static_cast<size_t>(bytes));
            std::memcpy(&b, static_cast<Uint8*>(with->pixels) + y * with->pitch + x * bytes,
                        static_cast<size_t>(bytes));
            (y >= 1280 - 116 ? bannerDifferences : otherDifferences) += a != b ? 1 : 0;
        }
    }
    SDL_FreeSurface(shots[0]);
    SDL_FreeSurface(shots[1]);
    EXPECT_GT(bannerDifferences, 1000) << "the placeholder covers the bottom strip";
    EXPECT_EQ(otherDifferences, 0) << "and nothing else moves";
}

// The terminal is the player's: a game that goes well says nothing there. --verbose shows
// the whole log, the services' lines word for word.
TEST_F(DesktopHost, TheTerminalStaysQuietUnlessAskedForTheWholeLog) {
    const std::vector<std::string> game = {"--headless", "--autoplay", "--frames",
                                           "600",        "--seed",     "1"};
    const HostRun quiet = runHost(withData(game), dir);
    ASSERT_EQ(quiet.status, 0) << quiet.err;
    EXPECT_EQ(quiet.err, "");

    std::vector<std::string> verbose = game;
    verbose.push_back("--verbose");
    const HostRun loud = runHost(withData(verbose), dir);
    ASSERT_EQ(loud.status, 0) << loud.err;
    for (const char* line :
         {"I/Glimmerfen: Initializing Services\n", "I/Glimmerfen: You are logged in!\n",
          "I/gpg: sign-in screen opened\n", "\nhour = "}) {
        EXPECT_NE(loud.err.find(line), std::string::npos) << line << " in\n" << loud.err;
    }

    // A warning still reaches a quiet terminal: a damaged leaderboard line is skipped.
    std::ofstream(dir.file("data/gpg-leaderboards.txt"), std::ios::app) << "not a line\n";
    const HostRun warned = runHost(withData(game), dir);
    ASSERT_EQ(warned.status, 0) << warned.err;
    EXPECT_NE(warned.err.find("W/gpg: "), std::string::npos) << warned.err;
    EXPECT_NE(warned.err.find("skipped a damaged line"), std::string::npos) << warned.err;
    EXPECT_EQ(warned.err.find("I/Glimmerfen"), std::string::npos) << warned.err;
    EXPECT_EQ(warned.err.find("I/gpg"), std::string::npos) << warned.err;
}

TEST_F(DesktopHost, WindowedScriptBringsTheGameBackFromTheBackground) {
    // A window on SDL's dummy video driver: the real frame loop, which stops in the background.
    const std::string script = dir.write(
        "input.txt", "10 tap 187.5 333.5\n100 background\n140 foreground\n150 tap 60 500\n");
    // Without --headless this run asks for the JSON with --summary. The last tap comes at 150 and
    // the run ends at 155, soon enough to find the egg still in its jump.
    const HostRun result = runHost(withData({"--script", script, "--frames", "155", "--seed", "4",
                                             "--frame", "720x1280", "--summary"}),
                                   dir);
    ASSERT_EQ(result.status, 0) << result.err;
    rapidjson::Document summary;
    summary.Parse(result.out.c_str());
    ASSERT_FALSE(summary.HasParseError()) << result.out;
    EXPECT_EQ(summary["frames"].GetInt(), 155);
    ASSERT_TRUE(summary["egg"].IsString());
    EXPECT_STREQ(summary["egg"].GetString(), "Jumping")
        << "the tap after the foreground line jumps";
}

}  // namespace
