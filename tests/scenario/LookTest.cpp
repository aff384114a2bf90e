// The screens look as they did: the home screen, a game in play and the game-over screen on
// a phone and on a tablet frame, shot headless by the desktop program and held to reference
// pictures (tests/scenario/look/) made the same way before the engine drew at the screen's
// size and held its pictures at fewer pixels. What may differ is resampling alone, so both
// are compared shrunk to a quarter (the engine's area filter): every channel of every pixel
// must stay within kMostDifference of the reference, within kMostMeanDifference on average,
// and no more than kMostFarShare of them may differ by more than kFar. A picture of the
// wrong size, a moved button or a missing sprite is far outside that.
//
// BRIMBLE_LOOK_WRITE=1 writes the references instead, from the program in
// BRIMBLE_LOOK_HOST (and the assets in BRIMBLE_LOOK_ASSETS): only for a change that means to
// change the look, with a build of the code before it.

#include "engine/base/AreaScale.h"
#include "engine/sdl/ImageCodec.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int kShrink = 4;
// Resampling moves an edge by a pixel at most (a picture a pixel wider or narrower than it
// was, drawn from other pixels): at a quarter's size, a quarter of the edge's contrast.
constexpr int kMostDifference = 96;
constexpr double kMostMeanDifference = 1.5;
// Few channels may differ noticeably: the edges of pictures and text, nowhere else.
constexpr int kFar = 24;
constexpr double kMostFarShare = 0.01;

struct Shot {
    const char* name;
    const char* frame;
    unsigned frames;
    const char* script;
    const char* expect;  // found in the run's summary, so the shot shows the intended moment
};

// Taps in design points: play, then jumps until one misses. The phone's are those of
// scripts/screenshots; the tablet's lay out the same game on its 768-point design.
const char* const kPhoneGame =
    "60 tap 187 290\n200 tap 187 300\n245 tap 187 300\n298 tap 187 300\n455 tap 187 300\n"
    "499 tap 187 300\n555 tap 187 300\n640 tap 187 300\n";
const char* const kTabletGame =
    "60 tap 384 436\n200 tap 384 500\n253 tap 384 500\n306 tap 384 500\n359 tap 384 500\n"
    "412 tap 384 500\n465 tap 384 500\n518 tap 384 500\n571 tap 384 500\n624 tap 384 500\n"
    "677 tap 384 500\n";

const Shot kShots[] = {
    {"phone-home", "720x1280", 90, nullptr, "\"scene\":\"home\""},
    {"phone-playing", "720x1280", 478, kPhoneGame, "\"state\":\"Playing\",\"score\":3"},
    {"phone-game-over", "720x1280", 820, kPhoneGame, "\"state\":\"Over\",\"score\":6"},
    {"tablet-home", "1536x2048", 90, nullptr, "\"scene\":\"home\""},
    {"tablet-playing", "1536x2048", 600, kTabletGame, "\"state\":\"Playing\",\"score\":3"},
    {"tablet-game-over", "1536x2048", 820, kTabletGame, "\"state\":\"Over\",\"score\":3"},
};

std::string environment(const char* name, const std::string& otherwise) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0' ? value : otherwise;
}

std::string referencePath(const Shot& shot) {
    return environment("BRIMBLE_SOURCE_DIR", ".") + "/tests/scenario/look/" + shot.name + ".png";
}

// A time zone in which it is now half past ten in the morning: the sky follows the hour.
std::string morningZone() {
    const long utcMinutes = static_cast<long>(std::time(nullptr) / 60 % 1440);
    long ahead = (10 * 60 + 30 - utcMinutes + 1440) % 1440;
    if (ahead > 720) {
        ahead -= 1440;
    }
    // POSIX zones count west of Greenwich: a zone ahead of it carries a minus sign.
    char zone[32];
    std::snprintf(zone, sizeof zone, "BRM%c%02ld:%02ld", ahead >= 0 ? '-' : '+',
                  std::labs(ahead) / 60, std::labs(ahead) % 60);
    return zone;
}

struct Picture {
    std::vector<unsigned char> rgba;
    int wide = 0;
    int high = 0;
};

bool readPng(const std::string& path, Picture& picture, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    return engine::ImageCodec::decode(engine::ImageCodec::Format::Png, bytes.data(), bytes.size(),
                                      picture.rgba, picture.wide, picture.high, error);
}

/// Runs `host` for `shot` and returns its last frame shrunk to a quarter; empty on failure.
Picture shoot(const std::string& host, const std::string& assets, const Shot& shot,
              const testsupport::TempDir& dir) {
    testsupport::Launch launch;
    launch.program = host;
    launch.arguments = {"--headless",
                        "--seed",
                        "1",
                        "--frame",
                        shot.frame,
                        "--frames",
                        std::to_string(shot.frames),
                        "--assets",
                        assets,
                        "--data",
                        dir.file(std::string(shot.name) + "-data"),
                        "--screenshot",
                        dir.file(std::string(shot.name) + ".png")};
    if (shot.script != nullptr) {
        launch.arguments.push_back("--script");
        launch.arguments.push_back(dir.write(std::string(shot.name) + ".txt", shot.script));
    }
    launch.environment["TZ"] = morningZone();
    launch.environment["ASAN_OPTIONS"] = std::string("detect_leaks=0");
    const testsupport::Finished run = testsupport::run(launch, dir, shot.name);
    Picture shrunk;
    EXPECT_EQ(run.status, 0) << shot.name << "\n" << run.err;
    EXPECT_NE(run.out.find(shot.expect), std::string::npos)
        << shot.name << " ended elsewhere than expected (" << shot.expect << "): " << run.out;
    Picture full;
    std::string error;
    if (run.status != 0 || !readPng(dir.file(std::string(shot.name) + ".png"), full, error)) {
        ADD_FAILURE() << shot.name << ": no screenshot " << error;
        return shrunk;
    }
    shrunk.wide = full.wide / kShrink;
    shrunk.high = full.high / kShrink;
    if (!engine::shrinkRgbaByArea(full.rgba.data(), full.wide, full.high, shrunk.wide, shrunk.high,
                                  shrunk.rgba)) {
        ADD_FAILURE() << shot.name << ": cannot shrink the screenshot";
    }
    return shrunk;
}

// BRIMBLE_LOOK_WRITE=1: the references are written from BRIMBLE_LOOK_HOST's shots.
void writeReferences() {
    const std::string host = environment("BRIMBLE_LOOK_HOST", BRIMBLE_HOST_PATH);
    const std::string assets =
        environment("BRIMBLE_LOOK_ASSETS", environment("BRIMBLE_BUILD_DIR", ".") + "/assets");
    for (const Shot& shot : kShots) {
        testsupport::TempDir dir;
        const Picture now = shoot(host, assets, shot, dir);
        std::string error;
        std::vector<unsigned char> png;
        ASSERT_TRUE(engine::ImageCodec::encode(engine::ImageCodec::Format::Png, now.rgba.data(),
                                               now.wide, now.high, true, png, error))
            << referencePath(shot) << ": " << error;
        std::ofstream out(referencePath(shot), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(png.data()),
                  static_cast<std::streamsize>(png.size()));
        ASSERT_TRUE(out.good()) << "cannot write " << referencePath(shot);
    }
}

TEST(Look, ScreensMatchTheirReferencesButForResampling) {
    if (environment("BRIMBLE_LOOK_WRITE", "") == "1") {
        writeReferences();
        return;
    }
    const std::string host = BRIMBLE_HOST_PATH;
    const std::string assets = environment("BRIMBLE_BUILD_DIR", ".") + "/assets";
    for (const Shot& shot : kShots) {
        SCOPED_TRACE(shot.name);
        testsupport::TempDir dir;
        Picture reference;
        std::string error;
        ASSERT_TRUE(readPng(referencePath(shot), reference, error))
            << referencePath(shot) << ": " << error;
        const Picture now = shoot(host, assets, shot, dir);
        ASSERT_EQ(now.wide, reference.wide);
        ASSERT_EQ(now.high, reference.high);
        int most = 0;
        double total = 0.0;
        size_t mostAt = 0;
        size_t far = 0;
        for (size_t i = 0; i < now.rgba.size(); ++i) {
            const int difference = std::abs(now.rgba[i] - reference.rgba[i]);
            total += difference;
            far += difference > kFar ? 1 : 0;
            if (difference > most) {
                most = difference;
                mostAt = i;
            }
        }
        const double mean = total / static_cast<double>(now.rgba.size());
        const size_t pixel = mostAt / 4;
        EXPECT_LE(most, kMostDifference)
            << "at (" << pixel % static_cast<size_t>(now.wide) << ", "
            << pixel / static_cast<size_t>(now.wide) << ") of the quarter-size shot";
        EXPECT_LE(mean, kMostMeanDifference);
        EXPECT_LE(static_cast<double>(far) / static_cast<double>(now.rgba.size()), kMostFarShare)
            << far << " channels differ by more than " << kFar;
    }
}

}  // namespace
