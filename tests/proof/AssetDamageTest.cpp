#include "ProofFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

struct AssetCase {
    const char* what;
    /// Under the asset folder.
    const char* file;
    enum class Damage { CutShort, CutInFirstChunk, Garbage, Empty, Missing } damage;
    /// A sound: the run gets a device to play it on (SDL's disk driver into a scratch
    /// file), since a headless run without one reads no sound at all.
    bool heard = false;
};

void PrintTo(const AssetCase& c, std::ostream* os) {
    *os << c.what;
}

const AssetCase kAssetCases[] = {
    {"a picture cut short", "iphone6/egg.png", AssetCase::Damage::CutShort},
    // Cut inside the chunk after the header (bKGD): SDL_image's reader, left at the end of
    // the data, met that chunk again and again and never returned.
    {"a picture cut in its first chunk", "iphone6/logo.png", AssetCase::Damage::CutInFirstChunk},
    {"a picture of the game-over screen cut in its first chunk", "iphone6/over_box.png",
     AssetCase::Damage::CutInFirstChunk},
    {"a picture of garbage", "iphone6/nest.png", AssetCase::Damage::Garbage},
    {"an empty picture of the game-over screen", "iphone6/over_bg.png", AssetCase::Damage::Empty},
    {"a missing picture", "iphone6/cloud_2.png", AssetCase::Damage::Missing},
    {"a sound of garbage", "common/sounds/cutting.wav", AssetCase::Damage::Garbage, true},
    {"music of garbage", "common/sounds/main_game_bg.mp3", AssetCase::Damage::Garbage, true},
    {"an empty sound", "common/sounds/egg.mp3", AssetCase::Damage::Empty, true},
    {"a font of garbage", "common/fonts/CarterOne.ttf", AssetCase::Damage::Garbage},
    {"a font cut short", "common/fonts/CarterOne.ttf", AssetCase::Damage::CutShort},
};

class DamagedAsset : public ::testing::TestWithParam<AssetCase> {};

// A damaged file among the assets is named in a clear line, and the game either stops at once
// (exit 1, that line alone) or plays on without it. It never crashes or hangs, and the
// player's stored best is untouched either way.
TEST_P(DamagedAsset, IsNamedAndNeitherCrashesNorHangsNorLosesTheBest) {
    const AssetCase& c = GetParam();
    testsupport::TempDir dir;
    const std::string assets = dir.file("assets");
    fs::copy(proof::builtAssets(), assets, fs::copy_options::recursive);
    const std::string target = assets + "/" + c.file;
    const std::string whole = proof::readFile(target);
    ASSERT_GT(whole.size(), 200u) << c.file;
    {
        std::ofstream out;
        switch (c.damage) {
        case AssetCase::Damage::CutShort:
            out.open(target, std::ios::binary | std::ios::trunc);
            out << whole.substr(0, whole.size() < 4000 ? 60 : 1000);
            break;
        case AssetCase::Damage::CutInFirstChunk:
            out.open(target, std::ios::binary | std::ios::trunc);
            out << whole.substr(0, 42);  // the signature, IHDR, and half of the next chunk
            break;
        case AssetCase::Damage::Garbage:
            out.open(target, std::ios::binary | std::ios::trunc);
            out << std::string(whole.size(), '\x7f');
            break;
        case AssetCase::Damage::Empty:
            out.open(target, std::ios::binary | std::ios::trunc);
            break;
        case AssetCase::Damage::Missing:
            fs::remove(target);
            break;
        }
    }
    const std::string data = dir.file("data");
    fs::create_directories(data);
    ASSERT_TRUE(proof::writeStore(data + "/UserDefault.sqlite", 57));

    std::map<std::string, std::optional<std::string>> environment;
    if (c.heard) {
        environment["SDL_AUDIODRIVER"] = std::string("disk");
        environment["SDL_DISKAUDIOFILE"] = dir.file("output.raw");
        environment["SDL_DISKAUDIODELAY"] = std::string("1");
    }
    const proof::HostRun run = proof::runHost(
        {"--headless", "--autoplay", "--script", proof::misplayScript(dir), "--frames", "2400",
         "--seed", "9", "--frame", "750x1334", "--data", data, "--assets", assets},
        dir, std::chrono::seconds(90), environment);
    ASSERT_FALSE(run.hung) << c.what << ": still running after 90 s\n" << run.err.substr(0, 2000);
    ASSERT_EQ(run.signal, 0) << c.what << "\n"
                             << run.err.substr(run.err.size() > 3000 ? run.err.size() - 3000 : 0);
    const std::string name = fs::path(c.file).filename().string();
    EXPECT_NE(run.err.find(name), std::string::npos) << c.what << ": nothing names " << name << "\n"
                                                     << run.err;
    if (run.status == 1) {
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << c.what << ": one line\n"
                                                                       << run.err;
        EXPECT_EQ(run.err.rfind("brimble: ", 0), 0u) << run.err;
    } else {
        EXPECT_EQ(run.status, 0) << c.what << "\n" << run.err;
        EXPECT_GE(proof::bestOf(run), 57) << c.what << ": the run read the stored best";
    }
    EXPECT_GE(
        std::stoi("0" + proof::querySql(data + "/UserDefault.sqlite",
                                        "SELECT value FROM settings WHERE key = 'best-score'")),
        57)
        << c.what;
}

INSTANTIATE_TEST_SUITE_P(Proof, DamagedAsset, ::testing::ValuesIn(kAssetCases),
                         [](const ::testing::TestParamInfo<AssetCase>& info) {
                             std::string name;
                             for (const char* p = info.param.what; *p; ++p) {
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             }
                             return name;
                         });

}  // namespace
