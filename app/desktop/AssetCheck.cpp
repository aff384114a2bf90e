/*
 * Turns fixed tables of names into a list of relative paths, tests each one against the disk, and
 * words what was not found for a person. findMissing() returns its result in the order it was
 * built: common files, then the root set, then the profile folders. describe() takes that result
 * and touches no disk, so a caller checks for an empty list before asking for the sentence.
 */
#include "AssetCheck.h"

#include "engine/scene/TextureCache.h"

#include <algorithm>
#include <filesystem>

namespace {

const char* const kProfiles[] = {"iphonesd", "iphone4",     "iphone5", "iphone6",
                                 "ipadsd",   "iphone6plus", "ipadhd",  "tabpro84"};

const char* const kPictures[] = {
    "bg_1.png",       "bg_2.png",        "bg_3.png",        "cloud_1.png",    "cloud_2.png",
    "cloud_3.png",    "nest.png",        "egg.png",         "logo.png",       "play.png",
    "music.png",      "sound.png",       "rate.png",        "over_bg.png",    "share.png",
    "home.png",       "leaderboard.png", "egg_default.png", "egg_bronze.png", "egg_gold.png",
    "egg_silver.png", "over_box.png",    "over_text.png",   "replay.png",     "switch_off.png",
};

const char* const kPictureSizes = engine::TextureCache::kPictureSizesFile;

const char* const kCommon[] = {
    "common/fonts/CarterOne.ttf", "common/sounds/normal_button.mp3", "common/sounds/cutting.wav",
    "common/sounds/egg.mp3",      "common/sounds/main_game_bg.mp3",
};

}  // namespace

std::vector<std::string> AssetCheck::findMissing(const std::string& root) {
    std::vector<std::string> wanted(std::begin(kCommon), std::end(kCommon));
    // Each folder's list of what its pictures measure: without it the pictures, drawn at
    // fewer pixels than they measure, would come out too small.
    for (const char* picture : kPictures) {
        wanted.emplace_back(picture);
    }
    wanted.emplace_back(kPictureSizes);
    for (const char* profile : kProfiles) {
        // With 8 profiles and 25 pictures, the list holds 5 common paths, 26 at the root and 8 *
        // 26 = 208 in profile folders, 239 in all.
        for (const char* picture : kPictures) {
            wanted.push_back(std::string(profile) + "/" + picture);
        }
        wanted.push_back(std::string(profile) + "/" + kPictureSizes);
    }
    std::vector<std::string> missing;
    std::error_code error;
    for (const std::string& path : wanted) {
        // The overload with an error code returns false where the other would throw, so an
        // unreadable path counts as missing, as does a directory bearing the name.
        if (!std::filesystem::is_regular_file(std::filesystem::path(root) / path, error)) {
            missing.push_back(path);
        }
    }
    return missing;
}

std::string AssetCheck::describe(const std::string& root, const std::vector<std::string>& missing) {
    std::string line = "incomplete asset folder " + root + ": missing";
    // Five missing paths give "a, b, c and 2 more".
    const size_t shown = std::min<size_t>(missing.size(), 3);
    for (size_t i = 0; i < shown; ++i) {
        line += (i == 0 ? " " : ", ") + missing[i];
    }
    if (missing.size() > shown) {
        line += " and " + std::to_string(missing.size() - shown) + " more";
    }
    return line;
}
