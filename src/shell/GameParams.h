#pragma once

#include <cstdint>

#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

/// Every device-dependent size, speed, gap and position of the game, in design points and
/// design points per second. Filled once at launch (initCommon, then one profile operation)
/// and only read afterwards.
class GameParams {
public:
    /// The one record, built on first use.
    static GameParams* getInstance();

    /// The values shared by every device: fonts, speeds, gaps (not the six profile points).
    void initCommon();
    /// The six font sizes of the common profile.
    void initFont();

    void initIphonesd();
    void initIphone4();
    void initIphone5();
    void initIphone4_5();
    void initIphone6();
    void initIphone6plus();
    void initIphone6_6plus();
    void initIpadsd();
    void initIpadhd();
    void initTabPro84();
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
