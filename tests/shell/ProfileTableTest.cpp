/*
 * Feeds a list of frame sizes to the application's resource setup and checks which directory,
 * design size and layout come out. Results pass through shared state:
 * setResourceSearchResolution() leaves them in the file utilities' search paths and in the globals
 * designSize and profileInit, and running profileInit then fills GameParams. The test therefore
 * resets both globals before the call and applies the design size to the view before running the
 * layout functions. A separate test covers the application object's identity.
 */
#include "engine/director/Director.h"
#include "engine/director/ResolutionPolicy.h"
#include "engine/director/View.h"
#include "engine/io/FileUtils.h"
#include "gameplay/GameWorld.h"
#include "launch/AppEntry.h"
#include "launch/GameApplication.h"
#include "shell/GameParams.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

struct ProfileCase {
    const char* name;
    engine::Size frame;
    // The expectations fit the first listed row at least as wide and as tall as the frame:
    // 768x1100 is too tall for ipadsd at 1024, so it goes on to iphone6plus. Frames aren't
    // rotated, so 1280x720 needs a row 1280 wide and gets ipadhd.
    const char* directory;  // null: no row serves the frame
    engine::Size design;
    // What the chosen profile operation leaves in GameParams, enough to tell them apart.
    float fontSize2;
    float homeLogoGap;
    float nestSpacing;
    // The only one of the four values that separates iphone6 (132.5) from iphone6plus (155).
    float cloud1X;
};

// GoogleTest finds this by argument-dependent lookup, so a failure shows the case's name instead
// of the struct's raw bytes.
void PrintTo(const ProfileCase& c, std::ostream* out) {
    *out << c.name;
}

class ProfileTableTest : public ::testing::TestWithParam<ProfileCase> {};

// The rows: iphonesd 320x480, iphone4 640x960, iphone5 640x1136, iphone6 750x1334,
// ipadsd 768x1024, iphone6plus 1242x2208, ipadhd 1536x2048, tabpro84 1600x2560.
INSTANTIATE_TEST_SUITE_P(
    Frames, ProfileTableTest,
    ::testing::Values(
        ProfileCase{"Iphonesd320x480", {320, 480}, "iphonesd", {320, 480}, 18, 50, 210, 128.5f},
        ProfileCase{"Between480x800", {480, 800}, "iphone4", {320, 480}, 16, 50, 210, 128.5f},
        ProfileCase{"Iphone4Exact", {640, 960}, "iphone4", {320, 480}, 16, 50, 210, 128.5f},
        ProfileCase{"Iphone5Exact", {640, 1136}, "iphone5", {320, 568}, 18, 65, 210, 132.5f},
        ProfileCase{"Between720x1280", {720, 1280}, "iphone6", {375, 667}, 18, 75, 240, 132.5f},
        ProfileCase{"Iphone6Exact", {750, 1334}, "iphone6", {375, 667}, 18, 75, 240, 132.5f},
        ProfileCase{"IpadsdExact", {768, 1024}, "ipadsd", {768, 1024}, 24, 125, 400, 304.5f},
        ProfileCase{"Between768x1100", {768, 1100}, "iphone6plus", {414, 736}, 18, 75, 240, 155},
        ProfileCase{"Between1080x1920", {1080, 1920}, "iphone6plus", {414, 736}, 18, 75, 240, 155},
        ProfileCase{"Iphone6plusExact", {1242, 2208}, "iphone6plus", {414, 736}, 18, 75, 240, 155},
        ProfileCase{"IpadhdExact", {1536, 2048}, "ipadhd", {768, 1024}, 24, 125, 400, 304.5f},
        ProfileCase{"Tall1080x2340", {1080, 2340}, "tabpro84", {768, 1024}, 24, 125, 400, 304.5f},
        ProfileCase{"Tabpro84Exact", {1600, 2560}, "tabpro84", {768, 1024}, 24, 125, 400, 304.5f},
        ProfileCase{
            "LargerThanEvery1440x3040", {1440, 3040}, nullptr, {320, 480}, 16, 50, 210, 128.5f},
        ProfileCase{
            "WiderThanEvery1700x2000", {1700, 2000}, nullptr, {320, 480}, 16, 50, 210, 128.5f},
        ProfileCase{"Landscape1280x720", {1280, 720}, "ipadhd", {768, 1024}, 24, 125, 400, 304.5f},
        ProfileCase{"Landscape1920x1080", {1920, 1080}, nullptr, {320, 480}, 16, 50, 210, 128.5f}),
    [](const ::testing::TestParamInfo<ProfileCase>& info) { return std::string(info.param.name); });

TEST_P(ProfileTableTest, FrameChoosesDirectoryDesignAndLayout) {
    const ProfileCase& c = GetParam();
    GameWorld::Options options;
    options.frame = c.frame;
    options.runScene = false;
    GameWorld world(options);

    // Both globals outlive a case, so without this reset a frame that no row serves would be
    // checked against the previous case's result.
    designSize = engine::Size(320, 480);
    profileInit = nullptr;
    brimbleCreateApplication()->setResourceSearchResolution();

    std::vector<std::string> expectedPaths{"common"};
    if (c.directory != nullptr) {
        expectedPaths.emplace_back(c.directory);
    }
    // Comparing whole vectors also checks the order, common first, and that no path from an
    // earlier case is left over.
    EXPECT_EQ(engine::FileUtils::getInstance()->getSearchPaths(), expectedPaths);
    EXPECT_EQ(designSize, c.design);
    // Needed even when no row serves the frame, since the fallback layout is run below. A fatal
    // assertion stops before a null call.
    ASSERT_TRUE(profileInit);

    engine::Director::getInstance()->getView()->setDesignResolutionSize(
        designSize.width, designSize.height, engine::ResolutionPolicy::FixedWidth);
    GameParams* params = GameParams::getInstance();
    // The common values go in first, so where both functions set a field, the profile's value is
    // the one that stays.
    params->initCommon();
    profileInit();
    EXPECT_EQ(params->fontSize2, c.fontSize2);
    EXPECT_EQ(params->homeLogoGap, c.homeLogoGap);
    EXPECT_EQ(params->nestSpacing, c.nestSpacing);
    EXPECT_EQ(params->cloudPosition1.x, c.cloud1X);
}

TEST(ProfileTable, IsOneApplicationForTheProcess) {
    GameApplication* first = brimbleCreateApplication();
    EXPECT_EQ(brimbleCreateApplication(), first);
    EXPECT_EQ(engine::Application::getInstance(), first);
}

}  // namespace
