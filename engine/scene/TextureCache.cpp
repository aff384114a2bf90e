/*
 * Loads pictures by full path and keeps one reference to each texture until it is removed. A
 * request is resolved to a path, looked up among the cached textures, then among the known
 * failures, and only then decoded, taking pixels decoded ahead where they fit. The pixels become a
 * handle, go to the renderer if there is one, and are wrapped in a Texture2D. Folder size lists
 * are read once and decide, with the held scale, how many pixels are kept. The set of failures
 * holds both names that were not found and paths that gave no picture.
 */
#include "engine/scene/TextureCache.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/RepeatedLog.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"

#include <cstdio>
#include <sstream>
#include <utility>
#include <vector>

namespace engine {

TextureCache* TextureCache::getInstance() {
    static TextureCache cache;
    return &cache;
}

TextureCache::~TextureCache() {
    removeAllTextures();
}

Texture2D* TextureCache::addImage(const std::string& name) {
    return addImage(name, PicturePart{});
}

std::string TextureCache::resolve(const std::string& name) {
    if (name.empty()) {
        return {};
    }
    std::string path = FileUtils::getInstance()->fullPathForFilename(name);
    // insert().second is true only the first time, so a missing name is logged once although it is
    // searched for on each call.
    if (path.empty() && m_reportedMissing.insert(name).second) {
        logWarning("TextureCache: picture \"%s\" not found in the search paths", name.c_str());
    }
    return path;
}

Size TextureCache::measureImage(const std::string& name) {
    const std::string path = resolve(name);
    if (path.empty() || m_reportedMissing.count(path) != 0) {
        return Size::ZERO;
    }
    if (const Texture2D* cached = getTextureForKey(path)) {
        return Size(static_cast<float>(cached->getPixelsWide()),
                    static_cast<float>(cached->getPixelsHigh()));
    }
    // The list comes before the header because a file may hold fewer pixels than its picture
    // measures.
    const ListedSize measure = measureOf(path);
    if (measure.wide > 0 && measure.high > 0) {
        return Size(static_cast<float>(measure.wide), static_cast<float>(measure.high));
    }
    // Not on its folder's list: what its header says, without decoding it.
    const std::vector<unsigned char> bytes = FileUtils::getInstance()->getDataFromFile(path);
    const PictureCheck check = checkPicture(bytes.data(), bytes.size(), PictureLimits());
    // A file that fails the check measures zero but is not recorded as failed, so addImage() still
    // tries to decode it.
    if (!check.isSafe()) {
        return Size::ZERO;
    }
    return Size(static_cast<float>(check.width), static_cast<float>(check.height));
}

Texture2D* TextureCache::addImage(const std::string& name, const PicturePart& part) {
    const std::string path = resolve(name);
    if (path.empty()) {
        return nullptr;
    }
    // A part has a key of its own, so it never stands in for the whole picture. Failures are
    // recorded under the plain path and so count for the whole picture and its parts alike.
    const std::string key = part.isWhole() ? path : path + partSuffix(part);
    if (Texture2D* cached = getTextureForKey(key)) {
        return cached;
    }
    // A picture that gave nothing once is treated as missing from then on: it is neither
    // decoded nor reported again.
    if (m_reportedMissing.count(path) != 0) {
        return nullptr;
    }
    DecodedPicture picture;
    if (!decodedPicture(path, part, picture)) {
        m_reportedMissing.insert(path);
        return nullptr;
    }
    // The fit is worked out while the picture still has its pixels; the call below moves them into
    // the handle.
    const PictureFit fit = fitOf(path, picture);
    const int wide = picture.wide;
    const int high = picture.high;
    std::unique_ptr<TextureHandle> pixels = TextureHandle::fromDecoded(
        std::move(picture.rgba), wide, high, fit, decodeAgain(path, part));
    if (pixels == nullptr) {
        if (m_reportedMissing.insert(path).second) {
            logWarning("TextureCache: cannot hold picture \"%s\" (%dx%d)", path.c_str(), wide,
                       high);
        }
        return nullptr;
    }
    if (m_uploadTarget) {
        // Uploaded now, while the screen that wants it is made: its decoded pixels go before
        // the next picture is decoded, and never meet a cross-fade's pictures in memory.
        if (Renderer* renderer = m_uploadTarget()) {
            pixels->uploadTo(*renderer);
        }
    }
    auto* texture = new Texture2D();
    if (!texture->initWithHandle(std::move(pixels))) {
        m_reportedMissing.insert(path);
        // Nothing else holds the new texture yet, so this release destroys it along with its
        // handle.
        texture->release();
        return nullptr;
    }
    texture->setPath(path);
    m_textures[key] = texture;  // the cache keeps the first reference
    return texture;
}

bool TextureCache::decodedPicture(const std::string& path, const PicturePart& part,
                                  DecodedPicture& picture) {
    // Tries the pixels decoded ahead first, and falls through to decoding the file here in every
    // case but a fitting handover. The counters tell apart pictures that were asked for ahead and
    // had to be decoded again from those never asked for.
    if (m_ahead != nullptr) {
        switch (m_ahead->take(path, part, picture)) {
        case PicturePrefetch::Handover::Given:
            if (isHeldAs(picture, fitOf(path, picture))) {
                ++m_aheadReport.taken;
                return true;
            }
            // Shrunk for a screen scale that turned out otherwise: the file's pixels are
            // needed.
            picture = DecodedPicture{};
            ++m_aheadReport.decodedAgain;
            break;
        case PicturePrefetch::Handover::NotDecoded:
            ++m_aheadReport.decodedAgain;
            break;
        case PicturePrefetch::Handover::NotAsked:
            ++m_aheadReport.decodedBeside;
            break;
        }
    }
    return decodePicture(path, part, picture);
}

void TextureCache::decodeAhead(const std::vector<Ahead>& pictures, float heldPerMeasured) {
    // The earlier batch goes first, which also sets the counters back to zero for the new one.
    // Names that do not resolve are left out and so are not counted as requested.
    dropDecodedAhead();
    std::vector<PicturePrefetch::Request> requests;
    for (const Ahead& picture : pictures) {
        std::string path = resolve(picture.name);
        if (!path.empty()) {
            // The size is looked up before the path is moved into the request, which leaves the
            // local string unusable.
            const ListedSize listed = measureOf(path);
            requests.push_back({std::move(path), picture.part, listed, heldPerMeasured});
        }
    }
    m_ahead = std::make_unique<PicturePrefetch>(std::move(requests));
}

TextureCache::AheadReport TextureCache::dropDecodedAhead() {
    if (m_ahead == nullptr) {
        return {};
    }
    AheadReport report = m_aheadReport;
    report.requested = m_ahead->getRequestedCount();
    if (report.requested > 0) {
        // A list of the first screen's pictures out of step with the screen shows here:
        // pictures asked for and never taken, or taken from their files beside them.
        log("TextureCache: %zu of %zu pictures decoded ahead were taken, %zu decoded again, "
            "%zu decoded beside them",
            report.taken, report.requested, report.decodedAgain, report.decodedBeside);
    }
    m_ahead->stop();
    // The stopped batch is parked here instead of being destroyed; the assignment destroys only
    // the batch parked before it. m_ahead is now null, so a second call returns a report of zeros.
    m_aheadStopped = std::move(m_ahead);
    m_aheadReport = AheadReport{};
    return report;
}

std::string TextureCache::partSuffix(const PicturePart& part) {
    char suffix[48];
    // Shares of 0.5 and 0.75 give "#middle 0.5000x0.7500". Shares that agree to four decimals
    // therefore share one cached texture.
    std::snprintf(suffix, sizeof suffix, "#middle %.4fx%.4f", static_cast<double>(part.wideShare),
                  static_cast<double>(part.highShare));
    return suffix;
}

PictureFit TextureCache::fitOf(const std::string& path, const DecodedPicture& picture) {
    // Without a source the scale is 0, which keeps every pixel of the file.
    return pictureFitFor(picture, measureOf(path), m_heldScale ? m_heldScale() : 0.0f);
}

void TextureCache::removeUnusedTextures() {
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        // Only a picture decoded from its file can be had again; one handed in is kept.
        if (it->second->getReferenceCount() == 1 && !it->second->getPath().empty()) {
            it->second->release();
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
}

PixelSource TextureCache::decodeAgain(const std::string& path, const PicturePart& part) {
    // Path and part are captured by value because the handle may call this long after addImage()
    // has returned. On failure the outputs are left untouched.
    return [path, part](std::vector<unsigned char>& rgba, int& wide, int& high) {
        DecodedPicture again;
        if (!decodePicture(path, part, again)) {
            return false;
        }
        wide = again.wide;
        high = again.high;
        rgba = std::move(again.rgba);
        return true;
    };
}

Texture2D* TextureCache::addTexture(Texture2D* texture, const std::string& key) {
    if (texture == nullptr) {
        return nullptr;
    }
    // Retained before the old entry is removed: if the same texture is already under this key with
    // a count of 1, it goes to 2 and back to 1, where releasing first would destroy it.
    texture->retain();
    removeTextureForKey(key);
    m_textures[key] = texture;
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = m_textures.find(key);
    return it == m_textures.end() ? nullptr : it->second;
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = m_textures.begin(); it != m_textures.end(); ++it) {
        if (it->second == texture) {
            it->second->release();
            m_textures.erase(it);
            // Erasing ends the use of the iterator, so the search stops at the first match; the
            // same texture under another key stays cached.
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    auto it = m_textures.find(key);
    if (it != m_textures.end()) {
        it->second->release();
        m_textures.erase(it);
    }
}

void TextureCache::removeAllTextures() {
    // This parks the current batch in m_aheadStopped, so the reset must come after it to destroy
    // that batch too.
    dropDecodedAhead();
    m_aheadStopped.reset();
    for (auto& entry : m_textures) {
        entry.second->release();
    }
    m_textures.clear();
    // With the failures and size lists forgotten, pictures that failed are tried and reported
    // afresh, and lists are read again from their files.
    m_reportedMissing.clear();
    m_folderSizes.clear();
}

ListedSize TextureCache::measureOf(const std::string& path) {
    // "ui/hero.png" splits into folder "ui" and name "hero.png"; a path without a slash has an
    // empty folder.
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    auto it = m_folderSizes.find(folder);
    if (it == m_folderSizes.end()) {
        // An empty result is stored as well, so a folder without a list is checked for one only
        // once.
        it = m_folderSizes.emplace(folder, readFolderSizes(folder)).first;
    }
    auto measure = it->second.find(name);
    return measure == it->second.end() ? ListedSize{} : measure->second;
}

TextureCache::FolderSizes TextureCache::readFolderSizes(const std::string& folder) const {
    FolderSizes sizes;
    const std::string list = (folder.empty() ? std::string() : folder + "/") + kPictureSizesFile;
    FileUtils* files = FileUtils::getInstance();
    if (!files->isFileExist(list)) {
        return sizes;
    }
    std::istringstream lines(files->getStringFromFile(list));
    int number = 0;
    // The first few broken lines are named, for whoever mends the list; a file of nothing
    // else (not the list at all) costs no more lines than that, and one with the count.
    RepeatedLog broken({}, 5);
    const std::string kind =
        "TextureCache: " + list + ": a line that is not \"NAME WIDTH HEIGHT\"; ignored";
    for (std::string line; std::getline(lines, line);) {
        // Blank and comment lines are counted too, so a warning gives the line's real place in the
        // file.
        ++number;
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        std::string name;
        ListedSize measure;
        std::string extra;
        // Exactly three fields pass: "hero.png 64 32" is taken, while "hero.png 64" and "hero.png
        // 64 32 x" are ignored. Names containing spaces cannot be listed, and each side must be
        // from 1 to 16384.
        if (!(fields >> name >> measure.wide >> measure.high) || (fields >> extra) ||
            measure.wide <= 0 || measure.high <= 0 || measure.wide > 16384 ||
            measure.high > 16384) {
            // A broken line measures nothing: the picture keeps its own pixels' size.
            broken.add(LogLevel::Warning, kind,
                       format("TextureCache: %s:%d is not \"NAME WIDTH HEIGHT\"; ignored",
                              list.c_str(), number));
            continue;
        }
        // When a name is listed twice, the later line wins.
        sizes[name] = measure;
    }
    return sizes;
}

}  // namespace engine
