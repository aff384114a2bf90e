#pragma once

#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

#include <cstdint>

/// Every device-dependent size, speed, gap and position of the game, in design points and
/// design points per second. Filled once at launch (initCommon, then one profile operation)
/// and only read afterwards.
class GameParams {
public:
    /// The game's one typeface, by its name under the search paths; its sizes are
    /// fontSize1 to fontSize6.
    static constexpr const char* kFontFile = "fonts/CarterOne.ttf";

    /// The one record, built on first use.
    static GameParams* getInstance();

    /// The values shared by every device: fonts, speeds, gaps (not the six profile points).
    void initCommon();
    /// The six font sizes of the common profile.
    void initFont();

    /// Profile iphonesd (320 x 480 design): the common values and the iphone4 points.
    void initIphonesd();
    /// Profile iphone4 (320 x 480 design): smaller fonts and its points.
    void initIphone4();
    /// Profile iphone5 (320 x 568 design): a wider logo gap and its points.
    void initIphone5();
    /// The step the two 320-wide phone profiles share (nothing yet).
    void initIphone4_5();
    /// Profile iphone6 (375 x 667 design): the larger phones' speeds and its points.
    void initIphone6();
    /// Profile iphone6plus (414 x 736 design): the larger phones' speeds and its points.
    void initIphone6plus();
    /// Speeds, spacing and seat of the two larger phone profiles.
    void initIphone6_6plus();
    /// Profile ipadsd (768 x 1024 design): the tablet values.
    void initIpadsd();
    /// Profile ipadhd (768 x 1024 design): the tablet values.
    void initIpadhd();
    /// Profile tabpro84 (768 x 1024 design): the tablet values.
    void initTabPro84();
    /// Every tablet value but the home-screen margins and the cloud speed.
    void initIpadsd_hd();

    float fontSize1 = 0;
    float fontSize2 = 0;
    float fontSize3 = 0;
    float fontSize4 = 0;
    float fontSize5 = 0;
    float fontSize6 = 0;
    float nestSpeed = 0;
    float nestScrollSpeed = 0;
    int32_t nestSpeedBonusRange = 0;
    float eggJumpSpeed = 0;
    float eggFallSpeed = 0;
    float nestSpacing = 0;
    float eggSeatOffset = 0;
    float homeLogoGap = 0;
    float homeSwitchLeft = 0;
    float homeSwitchGap = 0;
    float homeRateRight = 0;
    float cloudSpeed = 0;
    engine::Vec2 cloudPosition1;
    engine::Vec2 cloudPosition2;
    engine::Vec2 cloudPosition3;
    float overTitleGap = 0;
    float overSpareGap = 0;
    float overLeaderboardGap = 0;
    float overButtonGap = 0;
    engine::Vec2 scoreCaptionMargin;
    float scoreValueGap = 0;
    engine::Vec2 overScorePosition;
    engine::Vec2 overBestPosition;
    engine::Vec2 overMedalPosition;

    GameParams(const GameParams&) = delete;
    GameParams& operator=(const GameParams&) = delete;

private:
    GameParams() = default;
};
