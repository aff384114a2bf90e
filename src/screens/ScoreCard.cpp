#include "screens/ScoreCard.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Far more cards of one score than anyone keeps; past it the save gives up rather than loop.
constexpr int kMostOfOneName = 1000;

std::function<std::string()>& folderFinder() {
    static std::function<std::string()> finder;
    return finder;
}

std::function<std::string(const std::string&)>& handOverToPlayer() {
    static std::function<std::string(const std::string&)> handOver;
    return handOver;
}

std::string pictureFolder() {
    std::string folder = folderFinder() ? folderFinder()() : std::string();
    if (folder.empty()) {
        folder = engine::FileUtils::getInstance()->getWritablePath();
    }
    if (!folder.empty() && folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

// Gives the finished picture at `from` the name `to` unless a file of that name exists, in
// one step: a link fails on an existing name; where links cannot be made (some removable
// disks), a rename that refuses to replace.
int takeName(const std::string& from, const std::string& to) {
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return 0;
    }
    if (errno == EEXIST) {
        return EEXIST;
    }
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    return errno;
#else
    // No refusing rename here: look, then rename (a file made in between would be lost).
    if (::access(to.c_str(), F_OK) == 0) {
        return EEXIST;
    }
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
#endif
}

// The scene as it stands, drawn now into a picture of the visible area; null without a view.
engine::RenderTexture* capture() {
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = director->getRunningScene();
    const engine::Size visible = director->getVisibleSize();
    engine::RenderTexture* picture = engine::RenderTexture::create(
        static_cast<int>(visible.width), static_cast<int>(visible.height));
    if (picture == nullptr || scene == nullptr) {
        return nullptr;
    }
    // A run that draws only the frames it keeps still draws this one.
    const bool drawing = director->isDrawingEnabled();
    director->setDrawingEnabled(true);
    picture->beginWithClear(0.0f, 0.0f, 0.0f, 1.0f);
    scene->visit();
    picture->end();
    director->setDrawingEnabled(drawing);
    return picture;
}

}  // namespace

void ScoreCard::setFolderFinder(std::function<std::string()> finder) {
    folderFinder() = std::move(finder);
}

void ScoreCard::setHandOver(std::function<std::string(const std::string& path)> handOver) {
    handOverToPlayer() = std::move(handOver);
}

std::string ScoreCard::handOver(const Saved& saved) {
    if (!saved.isSaved()) {
        return "Could not save the score card: " + saved.problem;
    }
    if (handOverToPlayer()) {
        return handOverToPlayer()(saved.path);
    }
    return "Score card saved to " + shortened(saved.path);
}

std::string ScoreCard::shortened(const std::string& path) {
    const char* home = std::getenv("HOME");
    std::string prefix = home != nullptr ? home : "";
    while (prefix.size() > 1 && prefix.back() == '/') {
        prefix.pop_back();
    }
    if (prefix.size() > 1 && path.compare(0, prefix.size(), prefix) == 0 &&
        path.size() > prefix.size() && path[prefix.size()] == '/') {
        return "~" + path.substr(prefix.size());
    }
    return path;
}

ScoreCard::Saved ScoreCard::save(int score) {
    Saved saved;
    const std::string folder = pictureFolder();
    if (folder.empty()) {
        saved.problem = "there is no folder to save it in";
        return saved;
    }
    engine::RenderTexture* picture = capture();
    if (picture == nullptr) {
        saved.problem = "there is no picture to take";
        return saved;
    }
    // The visible area is whole points, which can reach a fraction of a point past the
    // screen's edge: the card is the screen's pixels, no more.
    std::vector<unsigned char> rgba;
    int wide = 0;
    int high = 0;
    engine::Image image;
    const engine::Size frame = engine::Director::getInstance()->getWinSizeInPixels();
    if (!picture->readPixels(rgba, wide, high)) {
        saved.problem = "there is no picture to take";
        return saved;
    }
    const int keptWide = std::min(wide, static_cast<int>(frame.width));
    const int keptHigh = std::min(high, static_cast<int>(frame.height));
    std::vector<unsigned char> kept;
    kept.reserve(static_cast<size_t>(keptWide) * keptHigh * 4);
    // Rows from the top; the extra row of a rounded-up area is the top one, past the screen.
    for (int y = high - keptHigh; y < high; ++y) {
        const auto row = rgba.begin() + static_cast<ptrdiff_t>(y) * wide * 4;
        kept.insert(kept.end(), row, row + static_cast<ptrdiff_t>(keptWide) * 4);
    }
    // Written whole under a name of its own first, then given its real name.
    const std::string part = folder + engine::format(".brimble-score-%d.png", ::getpid());
    if (!image.initWithRawData(kept.data(), keptWide, keptHigh) || !image.saveToFile(part, false)) {
        saved.problem = "it cannot be written in " + shortened(folder);
        return saved;
    }
    const std::string stem = folder + engine::format("brimble-score-%d", score);
    for (int n = 1; n <= kMostOfOneName; ++n) {
        const std::string name =
            n == 1 ? stem + ".png" : engine::format("%s-%d.png", stem.c_str(), n);
        const int error = takeName(part, name);
        if (error == 0) {
            saved.path = name;
            engine::log("ScoreCard: saved %s", name.c_str());
            return saved;
        }
        if (error != EEXIST) {
            saved.problem = std::string("it cannot be named in ") + shortened(folder) + " (" +
                            std::strerror(error) + ")";
            break;
        }
    }
    if (saved.problem.empty()) {
        saved.problem = "there are too many score cards of " + std::to_string(score) + " in " +
                        shortened(folder);
    }
    ::unlink(part.c_str());
    engine::logWarning("ScoreCard: not saved: %s", saved.problem.c_str());
    return saved;
}
