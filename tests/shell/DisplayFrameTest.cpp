// The frame a window picks from the display, and the profile that frame then chooses: the
// largest portrait 9:16 frame that fits the display's usable area in drawable pixels.

#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/sdl/DisplayQuery.h"
#include "gameplay/GameWorld.h"
#include "launch/AppEntry.h"
#include "launch/GameApplication.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

struct DisplayCase {
    const char* name;
    engine::Size usablePoints;  // the display less its panels, in window points
    float pixelRatio;           // drawable pixels a point
    engine::Size frame;
    const char* profile;  // null: none serves it (the fallback)
};

void PrintTo(const DisplayCase& c, std::ostream* out) {
    *out << c.name;
}

class DisplayFrame : public ::testing::TestWithParam<DisplayCase> {};

INSTANTIATE_TEST_SUITE_P(
    Displays, DisplayFrame,
    ::testing::Values(
        // A laptop's 1366 x 768 less a 32-point panel.
        DisplayCase{"Laptop1366x768", {1366, 736}, 1.0f, {414, 736}, "iphone4"},
        // 1920 x 1080 with a 40-point panel; the same display doubled by a high-DPI setting.
        DisplayCase{"FullHd", {1920, 1040}, 1.0f, {585, 1040}, "iphone5"},
        DisplayCase{"FullHdScaled2x", {960, 520}, 2.0f, {585, 1040}, "iphone5"},
        // 2560 x 1440 and 4K with panels; 4K at 150 %.
        DisplayCase{"Qhd", {2560, 1400}, 1.0f, {783, 1392}, "iphone6plus"},
        DisplayCase{"Uhd", {3840, 2120}, 1.0f, {1188, 2112}, "iphone6plus"},
        DisplayCase{"UhdScaled150", {2560, 1413.333f}, 1.5f, {1188, 2112}, "iphone6plus"},
        // A portrait 1440 x 2560 monitor: wider than the shape needs, the height decides.
        DisplayCase{"Portrait1440x2560", {1440, 2520}, 1.0f, {1413, 2512}, "tabpro84"},
        // 5K: larger than every row, the launch's fallback.
        DisplayCase{"FiveK", {5120, 2840}, 1.0f, {1593, 2832}, nullptr},
        // A small window area: never less than the shape's smallest whole size.
        DisplayCase{"Tiny", {5, 5}, 1.0f, {9, 16}, "iphonesd"}),
    [](const ::testing::TestParamInfo<DisplayCase>& info) { return std::string(info.param.name); });

TEST_P(DisplayFrame, TheLargestFittingFrameChoosesItsProfile) {
    const DisplayCase& c = GetParam();
    const engine::Size frame = engine::display_query::largestFrameFitting(
        engine::Size(c.usablePoints.width * c.pixelRatio, c.usablePoints.height * c.pixelRatio),
        engine::Size(720.0f, 1280.0f));
    EXPECT_EQ(frame, c.frame);
    EXPECT_EQ(frame.width * 16, frame.height * 9) << "the frame keeps 720 x 1280's shape";

    GameWorld::Options options;
    options.frame = frame;
    options.runScene = false;
    GameWorld world(options);
    brimbleCreateApplication()->setResourceSearchResolution();
    std::vector<std::string> expected{"common"};
    if (c.profile != nullptr) {
        expected.emplace_back(c.profile);
    }
    EXPECT_EQ(engine::FileUtils::getInstance()->getSearchPaths(), expected);
}

}  // namespace
