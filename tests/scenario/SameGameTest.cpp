// One recorded game, played again by this build: the same summary and the same last
// picture on every processor the game is built for. The recording comes from
// scripts/record-same-game; a change that changes how that game goes or looks records it
// anew.
#include "support/ChildProcess.h"
#include "support/TempDir.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

// SDL's software blitters have code of their own for each processor (MMX and SSE on x86-64,
// plain C or NEON on ARM64), which rounds a blend of a half-transparent edge by a few levels
// differently: up to 4 of 255 on the recorded picture, up to 9 on the same game under the
// sky of another hour. A game that went differently moves an edge by whole pixels, and a
// pixel that changes from sky to nest or egg changes by far more than this.
constexpr int kChannelTolerance = 12;

std::string recordedFile(const char* name) {
    return std::string(std::getenv("BRIMBLE_SOURCE_DIR")) + "/tests/scenario/recorded/" + name;
}

// A POSIX time zone that makes it half past `hour` now, so the sky, which follows the local
// hour, is the one of the recording.
std::string zoneForHalfPast(int hour) {
    const long utcMinutes = static_cast<long>(std::time(nullptr)) / 60 % 1440;
    long ahead = (hour * 60 + 30 - utcMinutes + 1440) % 1440;
    if (ahead > 720) {
        ahead -= 1440;
    }
    // POSIX counts the offset westward: a zone ahead of UTC has a negative one.
    const char sign = ahead >= 0 ? '-' : '+';
    ahead = std::labs(ahead);
    char zone[32];
    std::snprintf(zone, sizeof zone, "BRM%c%02ld:%02ld", sign, ahead / 60, ahead % 60);
    return zone;
}

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

Surface loadRgba(const std::string& path) {
    Surface loaded(IMG_Load(path.c_str()), &SDL_FreeSurface);
    if (!loaded) {
        return Surface(nullptr, &SDL_FreeSurface);
    }
    return Surface(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0),
                   &SDL_FreeSurface);
}

struct PictureDifference {
    int largest = 0;         // the largest difference of one channel, 0 to 255
    long overTolerance = 0;  // pixels with a channel beyond kChannelTolerance
    int firstX = -1;
    int firstY = -1;
};

PictureDifference compare(const SDL_Surface& a, const SDL_Surface& b) {
    PictureDifference difference;
    for (int y = 0; y < a.h; ++y) {
        const auto* rowA = static_cast<const Uint8*>(a.pixels) + y * a.pitch;
        const auto* rowB = static_cast<const Uint8*>(b.pixels) + y * b.pitch;
        for (int x = 0; x < a.w; ++x) {
            int pixel = 0;
            for (int channel = 0; channel < 4; ++channel) {
                pixel = std::max(pixel, std::abs(rowA[4 * x + channel] - rowB[4 * x + channel]));
            }
            difference.largest = std::max(difference.largest, pixel);
            if (pixel > kChannelTolerance && difference.overTolerance++ == 0) {
                difference.firstX = x;
                difference.firstY = y;
            }
        }
    }
    return difference;
}

// Plays `game` of the recording, pinned to its local hour, and compares how it ended and,
// where the recording keeps one, its last picture.
void expectSameGame(const rapidjson::Value& game, int hour) {
    testsupport::TempDir dir;
    testsupport::Launch launch;
    launch.program = BRIMBLE_HOST_PATH;
    for (const rapidjson::Value& argument : game["arguments"].GetArray()) {
        launch.arguments.push_back(argument.GetString());
    }
    const std::string picture = game["picture"].GetString();
    const std::string shot = dir.file("last.png");
    launch.arguments.insert(launch.arguments.end(),
                            {"--headless", "--data", dir.file("data"), "--assets",
                             std::string(std::getenv("BRIMBLE_BUILD_DIR")) + "/assets"});
    if (!picture.empty()) {
        launch.arguments.insert(launch.arguments.end(), {"--screenshot", shot});
    }
    launch.environment["TZ"] = zoneForHalfPast(hour);
    const testsupport::Finished run = testsupport::run(launch, dir, "game");
    ASSERT_EQ(run.status, 0) << run.err;

    rapidjson::Document summary;
    summary.Parse(run.out.c_str());
    ASSERT_TRUE(summary.IsObject()) << run.out;
    for (const auto& member : game["summary"].GetObject()) {
        const std::string name = member.name.GetString();
        ASSERT_TRUE(summary.HasMember(name.c_str())) << name;
        EXPECT_TRUE(summary[name.c_str()] == member.value) << name << " differs: " << run.out;
    }
    if (picture.empty()) {
        return;
    }

    const Surface expected = loadRgba(recordedFile(picture.c_str()));
    const Surface actual = loadRgba(shot);
    ASSERT_TRUE(expected && actual) << IMG_GetError();
    ASSERT_EQ(actual->w, expected->w);
    ASSERT_EQ(actual->h, expected->h);
    const PictureDifference difference = compare(*expected, *actual);
    EXPECT_EQ(difference.overTolerance, 0)
        << "pixels differ by more than " << kChannelTolerance << " levels, the first at ("
        << difference.firstX << ", " << difference.firstY << "); the largest difference is "
        << difference.largest;
    ::testing::Test::RecordProperty("largestChannelDifference", difference.largest);
}

TEST(SameGame, PlaysTheRecordedGamesToTheSameEndAndTheSameLastPicture) {
    rapidjson::Document recording;
    recording.Parse(testsupport::readFile(recordedFile("same-game.json")).c_str());
    ASSERT_TRUE(recording.IsObject() && recording["games"].IsArray())
        << "run scripts/record-same-game";
    ASSERT_FALSE(recording["games"].Empty());
    for (const rapidjson::Value& game : recording["games"].GetArray()) {
        SCOPED_TRACE(game["name"].GetString());
        expectSameGame(game, recording["hour"].GetInt());
    }
}

}  // namespace
