#include "engine/plugin/AdsAdmob.h"

#include "engine/base/Color.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace engine {
namespace plugin {
namespace {

constexpr float kBannerWidth = 320.0f;
constexpr float kBannerHeight = 50.0f;
constexpr float kBannerBorder = 2.0f;
// Above anything a screen adds, as a real banner floats above the game's view.
constexpr int kBannerZOrder = 1 << 20;

}  // namespace

AdsAdmob::AdsAdmob() : m_alive(std::make_shared<bool>(true)) {}

AdsAdmob::~AdsAdmob() {
    *m_alive = false;
    removeBanner();
}

void AdsAdmob::configDeveloperInfo(const AdsInfo& info) {
    m_developerInfo = info;
    m_requests.push_back({Request::Kind::ConfigDeveloperInfo, info});
}

void AdsAdmob::showAds(const AdsInfo& info, int position) {
    Request request{Request::Kind::Show, info};
    request.position = position;
    m_requests.push_back(request);
    if (isDebugMode()) {
        engine::log("AdsAdmob: show requested at position %d", position);
    }

    int code = kAdsReceived;
    std::string message = "Placeholder banner shown (no ad network on this machine)";
    if (!m_showResults.empty()) {
        code = m_showResults.front().first;
        message = std::move(m_showResults.front().second);
        m_showResults.pop_front();
    }
    if (code == kAdsReceived || code == kAdsShown) {
        m_bannerVisible = true;
        m_bannerPosition = position;
    }
    deliverResult(code, std::move(message));
}

void AdsAdmob::hideAds(const AdsInfo& info) {
    m_requests.push_back({Request::Kind::Hide, info});
    if (isDebugMode()) {
        engine::log("AdsAdmob: hide requested");
    }
    m_bannerVisible = false;
    removeBanner();
}

void AdsAdmob::spendPoints(int points) {
    Request request{Request::Kind::SpendPoints, {}};
    request.points = points;
    m_requests.push_back(request);
    int code = kAdsPointsSpendFailed;
    std::string message = "No points to spend on this machine";
    if (!m_spendResults.empty()) {
        code = m_spendResults.front().first;
        message = std::move(m_spendResults.front().second);
        m_spendResults.pop_front();
    }
    deliverResult(code, std::move(message));
}

void AdsAdmob::queueShowResult(int code, std::string message) {
    m_showResults.emplace_back(code, std::move(message));
}

void AdsAdmob::queueSpendResult(int code, std::string message) {
    m_spendResults.emplace_back(code, std::move(message));
}

void AdsAdmob::reportPlayerPoints(int points) {
    std::weak_ptr<bool> alive = m_alive;
    engine::runOnMainThread([this, alive, points] {
        auto flag = alive.lock();
        if (!flag || !*flag || getAdsListener() == nullptr) {
            return;
        }
        getAdsListener()->onPlayerGetPoints(this, points);
    });
}

void AdsAdmob::deliverResult(int code, std::string message) {
    // The listener is looked up when the result arrives, not when it was sent: a listener
    // replaced in between never hears a stale result.
    std::weak_ptr<bool> alive = m_alive;
    engine::runOnMainThread([this, alive, code, message = std::move(message)] {
        auto flag = alive.lock();
        if (!flag || !*flag) {
            return;
        }
        if (code == kAdsReceived || code == kAdsShown) {
            if (m_bannerVisible) {
                placeBanner();
            }
        }
        if (getAdsListener() != nullptr) {
            getAdsListener()->onAdsResult(code, message.c_str());
        }
    });
}

Size AdsAdmob::bannerSize(const Size& visible) {
    return Size(std::min(kBannerWidth, visible.width), std::min(kBannerHeight, visible.height));
}

Vec2 AdsAdmob::bannerOrigin(int position, const Vec2& origin, const Size& visible, const Size& banner) {
    const float left = origin.x;
    const float centreX = origin.x + (visible.width - banner.width) / 2.0f;
    const float right = origin.x + visible.width - banner.width;
    const float bottom = origin.y;
    const float centreY = origin.y + (visible.height - banner.height) / 2.0f;
    const float top = origin.y + visible.height - banner.height;
    switch (position) {
    case kPosCenter: return Vec2(centreX, centreY);
    case kPosTop: return Vec2(centreX, top);
    case kPosTopLeft: return Vec2(left, top);
    case kPosTopRight: return Vec2(right, top);
    case kPosBottomLeft: return Vec2(left, bottom);
    case kPosBottomRight: return Vec2(right, bottom);
    case kPosBottom:
    default: return Vec2(centreX, bottom);
    }
}

void AdsAdmob::placeBanner() {
    Director* director = Director::getInstance();
    if (director->getView() == nullptr) {
        return;  // nothing to draw on
    }
    if (m_banner == nullptr) {
        const Size size = bannerSize(director->getVisibleSize());
        LayerColor* banner = LayerColor::create(Color4B(40, 40, 40, 230), size.width, size.height);
        if (banner == nullptr) {
            return;
        }
        LayerColor* inner = LayerColor::create(Color4B(190, 190, 190, 255),
                                               std::max(0.0f, size.width - 2 * kBannerBorder),
                                               std::max(0.0f, size.height - 2 * kBannerBorder));
        if (inner != nullptr) {
            inner->setPosition(kBannerBorder, kBannerBorder);
            banner->addChild(inner);
        }
        banner->retain();
        m_banner = banner;
    }
    const Size size = m_banner->getContentSize();
    const Vec2 at = bannerOrigin(m_bannerPosition, director->getVisibleOrigin(), director->getVisibleSize(), size);
    m_banner->setPosition(at.x, at.y);
    followRunningScene();
    // Scenes come and go under a banner: it moves to each new running scene.
    if (Scheduler* scheduler = director->getScheduler()) {
        scheduler->scheduleUpdate([this](float) { followRunningScene(); }, this, false);
    }
}

void AdsAdmob::followRunningScene() {
    if (m_banner == nullptr) {
        return;
    }
    Scene* scene = Director::getInstance()->getRunningScene();
    if (scene == nullptr || m_banner->getParent() == scene) {
        return;
    }
    if (m_banner->getParent() != nullptr) {
        m_banner->removeFromParent();
    }
    scene->addChild(m_banner, kBannerZOrder);
}

void AdsAdmob::removeBanner() {
    if (m_banner == nullptr) {
        return;
    }
    if (Scheduler* scheduler = Director::getInstance()->getScheduler()) {
        scheduler->unscheduleUpdate(this);
    }
    if (m_banner->getParent() != nullptr) {
        m_banner->removeFromParent();
    }
    m_banner->release();
    m_banner = nullptr;
}

}  // namespace plugin
}  // namespace engine
