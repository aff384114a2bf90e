#include "screens/AvatarDownloader.h"

#include "GameConfig.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/HttpClient.h"
#include "engine/io/Image.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture2D.h"
#include "screens/AvatarDownloadDelegate.h"

#include <algorithm>
#include <cmath>
#include <vector>

// What a request's call-back holds instead of the downloader itself: the downloader may be
// deleted while its request is in flight, and then cuts the link.
struct AvatarDownloader::RequestLink {
    AvatarDownloader* downloader = nullptr;
};

namespace {

// Far above any avatar, and within what the engine decodes; it also keeps the float to int
// truncation defined.
constexpr float kMaxSidePixels = 16384.0f;

// The service may answer with a picture larger than asked (for a sharp screen), but not many
// times larger: a few hundred kilobytes can hold a picture of a quarter of a gigabyte.
constexpr long long kMaxScale = 4;
constexpr long long kMinLimitSide = 256;

std::string& pictureServiceUrlOverride() {
    static std::string url;
    return url;
}

bool isProfileIdCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
}

std::string cacheFileName(const std::string& profileId, int width, int height) {
    return engine::format("%s_%d_%d.jpg", profileId.c_str(), width, height);
}

// The tag of a completed request names the cache file; only a name this class makes (a
// valid id, two numbers, ".jpg") may be written into the writable directory.
bool isCacheFileName(const std::string& name) {
    const std::string suffix = ".jpg";
    if (name.size() <= suffix.size() ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return false;
    }
    return AvatarDownloader::isValidProfileId(name.substr(0, name.size() - suffix.size()));
}

// An id that was refused is shown in the log with anything unprintable as '?', so that it
// stays on one line.
std::string printable(const std::string& text) {
    std::string shown = text;
    for (char& c : shown) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            c = '?';
        }
    }
    return shown;
}

bool isUsableSide(float pixels) {
    return std::isfinite(pixels) && pixels >= 1.0f && pixels <= kMaxSidePixels;
}

// A new sprite of `image`, or null when no texture can be made of it.
engine::Sprite* spriteOfImage(engine::Image& image) {
    auto* texture = new engine::Texture2D();
    engine::Sprite* sprite = nullptr;
    if (texture->initWithImage(&image)) {
        sprite = engine::Sprite::createWithTexture(texture);
    }
    texture->release();
    return sprite;
}

// The common part of every completion: logs the outcome, decodes the body into `image`
// (refusing one far larger than `width` x `height` before decoding it) and writes it to the
// cache. False when there is no picture to show.
bool storePicture(engine::HttpResponse* response, int width, int height, engine::Image& image) {
    if (response == nullptr) {
        engine::logWarning("AvatarDownloader::cannot get avatar from fb");
        return false;
    }
    const std::string& tag = response->getHttpRequest().getTag();
    if (!tag.empty()) {
        engine::log("AvatarDownloader::download avatar %s completed!", tag.c_str());
    }
    if (!response->isSucceed()) {
        engine::logWarning("AvatarDownloader::download avatar failed");
        engine::logWarning("AvatarDownloader::error buffer: %s",
                           response->getErrorBuffer().c_str());
        return false;
    }
    const std::vector<char>& body = response->getResponseData();
    if (!image.initWithImageData(reinterpret_cast<const unsigned char*>(body.data()), body.size(),
                                 AvatarDownloader::limitsFor(width, height))) {
        engine::logWarning(
            "AvatarDownloader::avatar %s is not a picture (%zu bytes); nothing cached", tag.c_str(),
            body.size());
        return false;
    }
    const std::string writablePath = engine::FileUtils::getInstance()->getWritablePath();
    if (!isCacheFileName(tag)) {
        engine::logWarning("AvatarDownloader::avatar tag '%s' names no cache file; not cached",
                           tag.c_str());
    } else if (writablePath.empty()) {
        engine::logWarning("AvatarDownloader::no writable directory; avatar %s not cached",
                           tag.c_str());
    } else if (!image.saveToFile(writablePath + tag, true)) {
        engine::logWarning("AvatarDownloader::cannot write avatar cache %s%s", writablePath.c_str(),
                           tag.c_str());
    }
    return true;
}

}  // namespace

AvatarDownloader* AvatarDownloader::create(const std::string& profileId, float width,
                                           float height) {
    return create(profileId, width, height, nullptr);
}

AvatarDownloader* AvatarDownloader::create(const std::string& profileId, float width, float height,
                                           AvatarDownloadDelegate* delegate) {
    if (profileId.empty()) {
        return nullptr;
    }
    auto* downloader = new AvatarDownloader();
    downloader->setDelegate(delegate);
    if (!downloader->init(profileId, width, height)) {
        delete downloader;
        return nullptr;
    }
    return downloader;
}

void AvatarDownloader::setPictureServiceUrl(const std::string& url) {
    pictureServiceUrlOverride() = url;
}

std::string AvatarDownloader::getPictureServiceUrl() {
    const std::string& url = pictureServiceUrlOverride();
    return url.empty() ? std::string(config::kPictureServiceUrl) : url;
}

engine::PictureLimits AvatarDownloader::limitsFor(int width, int height) {
    engine::PictureLimits limits;
    limits.maxWidth = std::max(kMinLimitSide, kMaxScale * std::max(width, 1));
    limits.maxHeight = std::max(kMinLimitSide, kMaxScale * std::max(height, 1));
    limits.maxPixels = limits.maxWidth * limits.maxHeight;
    return limits;
}

bool AvatarDownloader::isValidProfileId(const std::string& profileId) {
    if (profileId.empty()) {
        return false;
    }
    for (char c : profileId) {
        if (!isProfileIdCharacter(c)) {
            return false;
        }
    }
    return true;
}

AvatarDownloader::AvatarDownloader() : m_link(std::make_shared<RequestLink>()) {
    m_link->downloader = this;
}

AvatarDownloader::~AvatarDownloader() {
    m_link->downloader = nullptr;
}

bool AvatarDownloader::init(const std::string& profileId, float width, float height) {
    // The id ends up in a file name and in a request address: anything but the characters
    // of a profile id could leave the writable directory or change the request.
    if (!isValidProfileId(profileId)) {
        engine::logWarning(
            "AvatarDownloader::refused profile id '%s': only letters, digits, '_' and '-'",
            printable(profileId).c_str());
        return false;
    }
    if (!isUsableSide(width) || !isUsableSide(height)) {
        engine::logWarning("AvatarDownloader::refused avatar size %g x %g for %s",
                           static_cast<double>(width), static_cast<double>(height),
                           profileId.c_str());
        return false;
    }
    m_profileId = profileId;
    m_width = static_cast<int>(width);
    m_height = static_cast<int>(height);
    startDownloadingAvatar();
    return true;
}

engine::Sprite* AvatarDownloader::generateSprite(const std::string& path) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!files->isFileExist(path)) {
        engine::logWarning("AvatarDownloader::ERROR::File not exists");
        return nullptr;
    }
    const std::vector<unsigned char> data = files->getDataFromFile(path);
    if (data.empty()) {
        engine::logWarning("AvatarDownloader::ERROR::Cannot load avatar data.");
        return nullptr;
    }
    engine::Image image;
    engine::Sprite* sprite = nullptr;
    if (image.initWithImageData(data.data(), data.size(), limitsFor(m_width, m_height))) {
        sprite = spriteOfImage(image);
    }
    if (sprite == nullptr) {
        engine::logWarning("AvatarDownloader::ERROR::Cannot load texture.");
    }
    return sprite;
}

int AvatarDownloader::getWidth() const {
    return m_width;
}

void AvatarDownloader::setWidth(int width) {
    m_width = width;
}

int AvatarDownloader::getHeight() const {
    return m_height;
}

void AvatarDownloader::setHeight(int height) {
    m_height = height;
}

AvatarDownloadDelegate* AvatarDownloader::getDelegate() const {
    return m_delegate;
}

void AvatarDownloader::setDelegate(AvatarDownloadDelegate* delegate) {
    m_delegate = delegate;
}

void AvatarDownloader::startDownloadingAvatar() {
    const std::string fileName = cacheFileName(m_profileId, m_width, m_height);
    if (isExistsAvatar(fileName)) {
        engine::Sprite* sprite =
            generateSprite(engine::FileUtils::getInstance()->getWritablePath() + fileName);
        // A cache file that gives no picture has been logged; the delegate keeps what it shows.
        if (sprite != nullptr && m_delegate != nullptr) {
            m_delegate->onDownloadSuccess(sprite, this);
        }
        return;
    }

    engine::HttpRequest request;
    request.setUrl(getPictureServiceUrl() + engine::format("/%s/picture?width=%d&height=%d",
                                                           m_profileId.c_str(), m_width, m_height));
    request.setTag(fileName);
    std::shared_ptr<RequestLink> link = m_link;
    const int width = m_width;
    const int height = m_height;
    request.setResponseCallback(
        [link, width, height](engine::HttpClient* client, engine::HttpResponse* response) {
            if (link->downloader != nullptr) {
                link->downloader->onHttpRequestCompleted(client, response);
                return;
            }
            // Its downloader is gone (its node left the scene): keep the picture for the next
            // node of this profile, and tell nobody.
            engine::Image image;
            if (storePicture(response, width, height, image)) {
                engine::log("AvatarDownloader::avatar %s arrived after its downloader was deleted",
                            response->getHttpRequest().getTag().c_str());
            }
        });
    engine::HttpClient::getInstance()->send(request);
}

bool AvatarDownloader::isExistsAvatar(const std::string& fileName) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string writablePath = files->getWritablePath();
    // Without a writable directory a bare name would be looked up in the resources.
    if (writablePath.empty()) {
        return false;
    }
    return files->isFileExist(writablePath + fileName);
}

void AvatarDownloader::onHttpRequestCompleted(engine::HttpClient* /*client*/,
                                              engine::HttpResponse* response) {
    engine::Image image;
    if (!storePicture(response, m_width, m_height, image)) {
        return;
    }
    engine::Sprite* sprite = spriteOfImage(image);
    if (sprite == nullptr) {
        engine::logWarning("AvatarDownloader::ERROR::Cannot load texture.");
        return;
    }
    // The delegate may delete this downloader: nothing of it is touched after the call.
    if (m_delegate != nullptr) {
        m_delegate->onDownloadSuccess(sprite, this);
    }
}
