/*
 * Applies each screen profile to the shared GameParams and compares the resulting fields with a
 * table, after a first and again after a second application. Each case carries its frame, design
 * size and init method; scalarFields() and pointFields() flatten the record into vectors. The
 * helper scalars() builds the expected numbers in the order of scalarFields(), so the two must
 * change together. A GameWorld has to exist before a profile is applied, because the cloud heights
 * are measured from the top of the visible area, which follows from frame and design size.
 */
#include "shell/GameParams.h"

#include "engine/director/Director.h"
#include "engine/director/ResolutionPolicy.h"
#include "engine/director/View.h"
#include "gameplay/GameWorld.h"
#include "shell/VisibleRect.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace {

/// Every field that is not a point, in declaration order, for whole-record comparisons.
std::vector<float> scalarFields(const GameParams& p) {
    // The cast is there because a braced list of floats accepts no narrowing conversion. A new
    // scalar field needs a place here and the same place in scalars(), or all later values are
    // compared with the wrong field.
    return {p.fontSize1,     p.fontSize2,       p.fontSize3,
            p.fontSize4,     p.fontSize5,       p.fontSize6,
            p.nestSpeed,     p.nestScrollSpeed, static_cast<float>(p.nestSpeedBonusRange),
            p.eggJumpSpeed,  p.eggFallSpeed,    p.nestSpacing,
            p.eggSeatOffset, p.homeLogoGap,     p.homeSwitchLeft,
            p.homeSwitchGap, p.homeRateRight,   p.cloudSpeed,
            p.overTitleGap,  p.overSpareGap,    p.overLeaderboardGap,
            p.overButtonGap, p.scoreValueGap};
}

// The order must match expectedPoints in the profile test: three clouds, the caption margin, then
// the three game-over positions.
std::vector<engine::Vec2> pointFields(const GameParams& p) {
    return {p.cloudPosition1,    p.cloudPosition2,   p.cloudPosition3,   p.scoreCaptionMargin,
            p.overScorePosition, p.overBestPosition, p.overMedalPosition};
}

struct ProfileValues {
    const char* name;
    engine::Size frame;
    engine::Size design;
    // A pointer to the profile's member function, so that one test body can run them all; it is
    // called after initCommon().
    void (GameParams::*init)();
    std::vector<float> scalars;
    // Points with y measured down from the top T of the visible area where marked.
    engine::Vec2 cloud1, cloud2, cloud3;  // y: T minus this
    // These are compared as they stand, without reference to T.
    engine::Vec2 caption, overScore, overBest, overMedal;
};

// GoogleTest finds this overload through the argument's type and prints the case name in its
// messages; without it the struct would appear as raw bytes.
void PrintTo(const ProfileValues& v, std::ostream* out) {
    *out << v.name;
}

// The seven values follow scalarFields() from nestSpeed to eggSeatOffset: here 90 is the nest
// speed, 50 the bonus range, 850 and 1200 the egg's jump and fall speeds, and -20 the seat offset.
const std::vector<float> kCommonSpeeds{90, 230, 50, 850, 1200, 210, -20};
const std::vector<float> kPhoneSpeeds{150, 290, 60, 920, 1280, 240, -25};

// Expects six fonts, seven speeds and four game-over gaps, which with the logo gap, the four
// common values and the score gap make 23. For Iphonesd the fonts take places 0 to 5, the speeds 6
// to 12, the logo gap 50 place 13, the common values 14 to 17, the gaps 30, 30, 30, 25 places 18
// to 21 and the 5 place 22. Nothing checks the lengths here; a list that is too short shifts what
// follows and shows up as a mismatch in the test.
std::vector<float> scalars(std::vector<float> fonts, const std::vector<float>& speeds,
                           float logoGap, std::vector<float> overGaps, float scoreGap) {
    std::vector<float> all = std::move(fonts);
    all.insert(all.end(), speeds.begin(), speeds.end());
    all.push_back(logoGap);
    for (float common : {10.0f, 10.0f, 10.0f, 15.0f}) {  // home margins and cloud speed
        all.push_back(common);
    }
    all.insert(all.end(), overGaps.begin(), overGaps.end());
    all.push_back(scoreGap);
    return all;
}

class GameParamsProfileTest : public ::testing::TestWithParam<ProfileValues> {};

// Frames that share a design size mostly share their numbers, but not entirely: Iphone4 has the
// points of Iphonesd, yet its second and third fonts are 16 and 18 where Iphonesd has 18 and 20.
INSTANTIATE_TEST_SUITE_P(
    Profiles, GameParamsProfileTest,
    ::testing::Values(
        ProfileValues{"Iphonesd",
                      {320, 480},
                      {320, 480},
                      &GameParams::initIphonesd,
                      scalars({15, 18, 20, 21, 22, 24}, kCommonSpeeds, 50, {30, 30, 30, 25}, 5),
                      {128.5f, 58},
                      {259, 177.5f},
                      {69, 214},
                      {8, 10},
                      {54, 95},
                      {54, 51},
                      {161, 72.5f}},
        ProfileValues{"Iphone4",
                      {640, 960},
                      {320, 480},
                      &GameParams::initIphone4,
                      scalars({15, 16, 18, 21, 22, 24}, kCommonSpeeds, 50, {30, 30, 30, 25}, 5),
                      {128.5f, 58},
                      {259, 177.5f},
                      {69, 214},
                      {8, 10},
                      {54, 95},
                      {54, 51},
                      {161, 72.5f}},
        ProfileValues{"Iphone5",
                      {640, 1136},
                      {320, 568},
                      &GameParams::initIphone5,
                      scalars({15, 18, 20, 21, 22, 24}, kCommonSpeeds, 65, {30, 30, 30, 25}, 5),
                      {132.5f, 69},
                      {267, 213},
                      {47, 254},
                      {8, 10},
                      {62, 113},
                      {62, 59},
                      {190, 87}},
        ProfileValues{"Iphone6",
                      {750, 1334},
                      {375, 667},
                      &GameParams::initIphone6,
                      scalars({15, 18, 20, 21, 22, 24}, kPhoneSpeeds, 75, {30, 30, 30, 25}, 5),
                      {132.5f, 82},
                      {314, 252},
                      {53.5f, 297.5f},
                      {8, 10},
                      {75, 137},
                      {75, 75},
                      {225, 100}},
        ProfileValues{"Iphone6plus",
                      {1242, 2208},
                      {414, 736},
                      &GameParams::initIphone6plus,
                      scalars({15, 18, 20, 21, 22, 24}, kPhoneSpeeds, 75, {30, 30, 30, 25}, 5),
                      {155, 85},
                      {347.5f, 274},
                      {58.5f, 329},
                      {8, 10},
                      {83, 147},
                      {83, 78},
                      {245, 105.5f}},
        ProfileValues{"Ipadsd",
                      {768, 1024},
                      {768, 1024},
                      &GameParams::initIpadsd,
                      scalars({20, 24, 30, 28, 32, 34}, {220, 400, 75, 2000, 2100, 400, -40}, 125,
                              {60, 60, 60, 50}, 10),
                      {304.5f, 137.5f},
                      {614, 424.5f},
                      {166, 508},
                      {10, 15},
                      {127, 225},
                      {127, 115},
                      {384.5f, 162.5f}},
        ProfileValues{"Ipadhd",
                      {1536, 2048},
                      {768, 1024},
                      &GameParams::initIpadhd,
                      scalars({20, 24, 30, 28, 32, 34}, {220, 400, 75, 2000, 2100, 400, -40}, 125,
                              {60, 60, 60, 50}, 10),
                      {304.5f, 137.5f},
                      {614, 424.5f},
                      {166, 508},
                      {10, 15},
                      {127, 225},
                      {127, 115},
                      {384.5f, 162.5f}},
        // A tall tablet frame: the visible area is 768 x 1664, so T is 1664.
        ProfileValues{"TabPro84Tall",
                      {1080, 2340},
                      {768, 1024},
                      &GameParams::initTabPro84,
                      scalars({20, 24, 30, 28, 32, 34}, {220, 400, 75, 2000, 2100, 400, -40}, 125,
                              {60, 60, 60, 50}, 10),
                      {304.5f, 137.5f},
                      {614, 424.5f},
                      {166, 508},
                      {10, 15},
                      {127, 225},
                      {127, 115},
                      {384.5f, 162.5f}}),
    [](const ::testing::TestParamInfo<ProfileValues>& info) {
        // The name becomes part of the test's full name, so it must be unique among the cases and
        // made of letters, digits and underscores.
        return std::string(info.param.name);
    });

TEST_P(GameParamsProfileTest, FillsEveryFieldOfTheProfile) {
    const ProfileValues& v = GetParam();
    GameWorld::Options options;
    options.frame = v.frame;
    options.design = v.design;
    options.runScene = false;
    GameWorld world(options);
    // Read only after the world is built, since the world sets up the view. For Iphonesd the top
    // is 480, which puts the first cloud at 480 - 58 = 422. For TabPro84Tall the scale is 1080 /
    // 768 = 1.40625 and the top 2340 / 1.40625 = 1664, so the same cloud sits at 1664 - 137.5 =
    // 1526.5; measured from the design height of 1024 it would be at 886.5.
    const float top = VisibleRect::top().y;

    GameParams* params = GameParams::getInstance();
    // The common values go first. initCommon() sets scoreCaptionMargin to (8, 10), and the tablet
    // profiles replace it with (10, 15); in the reverse order theirs would be lost.
    params->initCommon();
    (params->*v.init)();
    // The floats are compared exactly, without a tolerance. The object is shared by the whole
    // process, so a field that a profile forgets to set may still hold an earlier case's value.
    EXPECT_EQ(scalarFields(*params), v.scalars);
    const std::vector<engine::Vec2> expectedPoints{{v.cloud1.x, top - v.cloud1.y},
                                                   {v.cloud2.x, top - v.cloud2.y},
                                                   {v.cloud3.x, top - v.cloud3.y},
                                                   v.caption,
                                                   v.overScore,
                                                   v.overBest,
                                                   v.overMedal};
    EXPECT_EQ(pointFields(*params), expectedPoints);

    // Applying the profile again on the same screen changes nothing.
    params->initCommon();
    (params->*v.init)();
    // An init method that added to a field, or derived it from the field's old value, would pass
    // the first comparison and drift here.
    EXPECT_EQ(scalarFields(*params), v.scalars);
    EXPECT_EQ(pointFields(*params), expectedPoints);
}

TEST(GameParams, CommonValuesLeaveTheSixProfilePointsAlone) {
    GameWorld world;
    GameParams* params = GameParams::getInstance();
    // Marker values that no profile in the table uses. One cloud and one game-over position stand
    // for the two groups of points that belong to the profiles.
    params->cloudPosition2 = engine::Vec2(1, 2);
    params->overMedalPosition = engine::Vec2(3, 4);
    params->initCommon();
    EXPECT_EQ(params->cloudPosition2, engine::Vec2(1, 2));
    EXPECT_EQ(params->overMedalPosition, engine::Vec2(3, 4));
    // The caption margin is the point that initCommon() does set, to the value the phone profiles
    // expect.
    EXPECT_EQ(params->scoreCaptionMargin, engine::Vec2(8, 10));
    // Compares pointers: getInstance() must keep returning the same object.
    EXPECT_EQ(params, GameParams::getInstance());
}

}  // namespace
