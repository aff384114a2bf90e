/*
 * Fills one shared record of sizes, speeds and positions in two layers. initCommon() writes the
 * values every device starts from, then one profile method overwrites what differs, so the order
 * matters: running initCommon() second would put the common values back. Related profiles share a
 * helper, which they call before setting their own values. Cloud heights are measured down from
 * the visible top, so the view needs its design size before a profile runs.
 */
#include "shell/GameParams.h"

#include "shell/VisibleRect.h"

GameParams* GameParams::getInstance() {
    static GameParams instance;
    return &instance;
}

// Leaves the three cloud points and the score, best and medal points unset; they stay at their
// initial value until a profile method assigns them.
void GameParams::initCommon() {
    initFont();
    nestSpeed = 90;
    nestScrollSpeed = 230;
    nestSpeedBonusRange = 50;
    eggJumpSpeed = 850;
    eggFallSpeed = 1200;
    nestSpacing = 210;
    eggSeatOffset = -20;
    homeLogoGap = 50;
    homeSwitchLeft = 10;
    homeSwitchGap = 10;
    homeRateRight = 10;
    cloudSpeed = 15;
    overTitleGap = 30;
    overSpareGap = 30;
    overLeaderboardGap = 30;
    overButtonGap = 25;
    scoreCaptionMargin = engine::Vec2(8, 10);
    scoreValueGap = 5;
}

void GameParams::initFont() {
    fontSize1 = 15;
    fontSize2 = 18;
    fontSize3 = 20;
    fontSize4 = 21;
    fontSize5 = 22;
    fontSize6 = 24;
}

void GameParams::initIphonesd() {
    // The smallest profile has the same 320 x 480 design area as iphone4 and its pictures
    // measure the same in design points, so the clouds and the game-over labels sit where
    // they sit on iphone4. Without these the six points would stay at the origin.
    const float top = VisibleRect::top().y;
    cloudPosition1 = engine::Vec2(128.5f, top - 58);
    cloudPosition2 = engine::Vec2(259, top - 177.5f);
    cloudPosition3 = engine::Vec2(69, top - 214);
    overScorePosition = engine::Vec2(54, 95);
    overBestPosition = engine::Vec2(54, 51);
    overMedalPosition = engine::Vec2(161, 72.5f);
}

void GameParams::initIphone4() {
    initIphone4_5();
    // Against initFont() only two sizes really change: fontSize2 goes from 18 to 16 and fontSize3
    // from 20 to 18.
    fontSize1 = 15;
    fontSize2 = 16;
    fontSize3 = 18;
    fontSize4 = 21;
    fontSize5 = 22;
    fontSize6 = 24;
    // Read once and stored as plain coordinates: with a top of 480 the first cloud lands at y =
    // 480 - 58 = 422, and a later change of the view does not move it.
    const float top = VisibleRect::top().y;
    cloudPosition1 = engine::Vec2(128.5f, top - 58);
    cloudPosition2 = engine::Vec2(259, top - 177.5f);
    cloudPosition3 = engine::Vec2(69, top - 214);
    overScorePosition = engine::Vec2(54, 95);
    overBestPosition = engine::Vec2(54, 51);
    overMedalPosition = engine::Vec2(161, 72.5f);
}

void GameParams::initIphone5() {
    initIphone4_5();
    // Replaces the common gap of 50; fonts, speeds and the other gaps stay as initCommon() left
    // them.
    homeLogoGap = 65;
    const float top = VisibleRect::top().y;
    cloudPosition1 = engine::Vec2(132.5f, top - 69);
    cloudPosition2 = engine::Vec2(267, top - 213);
    cloudPosition3 = engine::Vec2(47, top - 254);
    overScorePosition = engine::Vec2(62, 113);
    overBestPosition = engine::Vec2(62, 59);
    overMedalPosition = engine::Vec2(190, 87);
}

void GameParams::initIphone4_5() {}

void GameParams::initIphone6() {
    // Brings in the speeds shared with initIphone6plus(); a change in that helper affects both
    // profiles.
    initIphone6_6plus();
    homeLogoGap = 75;
    const float top = VisibleRect::top().y;
    cloudPosition1 = engine::Vec2(132.5f, top - 82);
    cloudPosition2 = engine::Vec2(314, top - 252);
    cloudPosition3 = engine::Vec2(53.5f, top - 297.5f);
    overScorePosition = engine::Vec2(75, 137);
    overBestPosition = engine::Vec2(75, 75);
    overMedalPosition = engine::Vec2(225, 100);
}

void GameParams::initIphone6plus() {
    initIphone6_6plus();
    homeLogoGap = 75;
    const float top = VisibleRect::top().y;
    cloudPosition1 = engine::Vec2(155, top - 85);
    cloudPosition2 = engine::Vec2(347.5f, top - 274);
    cloudPosition3 = engine::Vec2(58.5f, top - 329);
    overScorePosition = engine::Vec2(83, 147);
    overBestPosition = engine::Vec2(83, 78);
    overMedalPosition = engine::Vec2(245, 105.5f);
}

// Sets no fonts and no points, so the fonts remain the common ones and each caller must supply its
// own six points.
void GameParams::initIphone6_6plus() {
    nestSpeed = 150;
    nestScrollSpeed = 290;
    nestSpeedBonusRange = 60;
    eggJumpSpeed = 920;
    eggFallSpeed = 1280;
    eggSeatOffset = -25;
    nestSpacing = 240;
}

void GameParams::initIpadsd() {
    initIpadsd_hd();
}

void GameParams::initIpadhd() {
    initIpadsd_hd();
}

void GameParams::initTabPro84() {
    initIpadsd_hd();
}

// The three tablet profiles add nothing of their own, so an edit here reaches all of them.
void GameParams::initIpadsd_hd() {
    fontSize1 = 20;
    fontSize2 = 24;
    fontSize3 = 30;
    // The numbers do not rank the sizes: here fontSize3 is 30 while fontSize4 is 28.
    fontSize4 = 28;
    fontSize5 = 32;
    fontSize6 = 34;
    nestSpeed = 220;
    nestScrollSpeed = 400;
    nestSpeedBonusRange = 75;
    eggJumpSpeed = 2000;
    eggFallSpeed = 2100;
    nestSpacing = 400;
    eggSeatOffset = -40;
    homeLogoGap = 125;
    const float top = VisibleRect::top().y;
    cloudPosition1 = engine::Vec2(304.5f, top - 137.5f);
    cloudPosition2 = engine::Vec2(614, top - 424.5f);
    cloudPosition3 = engine::Vec2(166, top - 508);
    overTitleGap = 60;
    overSpareGap = 60;
    overLeaderboardGap = 60;
    overButtonGap = 50;
    scoreCaptionMargin = engine::Vec2(10, 15);
    scoreValueGap = 10;
    overScorePosition = engine::Vec2(127, 225);
    overBestPosition = engine::Vec2(127, 115);
    overMedalPosition = engine::Vec2(384.5f, 162.5f);
}
