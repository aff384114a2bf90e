/*
 * Fills the picture names from the constructor, so a constructed table is complete; calling
 * define() again assigns the same names.
 */
#include "shell/Id.h"

Id::Id() {
    define();
}

Id::~Id() = default;

void Id::define() {
    imgOverBg = "over_bg.png";
    imgShare = "share.png";
    imgHome = "home.png";
    imgLeaderboard = "leaderboard.png";
    imgEggDefault = "egg_default.png";
    imgEggBronze = "egg_bronze.png";
    imgEggGold = "egg_gold.png";
    imgEggSilver = "egg_silver.png";
    imgOverBox = "over_box.png";
    imgOverText = "over_text.png";
    imgReplay = "replay.png";
}
