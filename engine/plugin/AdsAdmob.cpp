#include "engine/plugin/AdsAdmob.h"

#include "engine/base/Color.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/director/View.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture2D.h"
#include "engine/sdl/TextureHandle.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

namespace engine {
namespace plugin {
namespace {

// A phone banner is 320 x 50; the placeholder keeps that shape across the visible width.
constexpr float kBannerAspect = 50.0f / 320.0f;
// In points, like the corner radius: makePanelTexture multiplies both by the scale, so at scale 2
// the border is 2 pixels and the radius 12.
constexpr float kBannerBorder = 1.0f;
constexpr float kBannerCornerRadius = 6.0f;
const char* const kBannerFont = "fonts/CarterOne.ttf";
const char* const kBannerText = "Ad placeholder";
// Light and partly see-through, so nothing under it looks broken or hidden.
constexpr Color4B kBannerFill(246, 246, 242, 190);
constexpr Color4B kBannerEdge(120, 120, 120, 230);
constexpr Color4B kBannerLabel(90, 90, 90, 255);
// Above anything a screen adds, as a real banner floats above the game's view.
constexpr int kBannerZOrder = 1 << 20;

// How far inside a rounded rectangle of `w` x `h` with corner `radius` the point (x, y)
// lies: positive inside, negative outside, in the same units.
float insideRoundedRect(float x, float y, float w, float h, float radius) {
    // dx and dy are how far the point lies past the centre of the nearest corner arc, and 0 along
    // the straight sides. Both are positive only in a corner square, where the distance to the arc
    // decides. For 320 x 50 with radius 6, the point (0.5, 0.5) gives 5.5 twice and a depth of 6 -
    // 7.78 = -1.78: outside.
    const float dx = std::max(std::abs(x - w / 2.0f) - (w / 2.0f - radius), 0.0f);
    const float dy = std::max(std::abs(y - h / 2.0f) - (h / 2.0f - radius), 0.0f);
    const float toEdge =
        std::min(w / 2.0f - std::abs(x - w / 2.0f), h / 2.0f - std::abs(y - h / 2.0f));
    if (dx > 0.0f && dy > 0.0f) {
        return radius - std::sqrt(dx * dx + dy * dy);
    }
    return toEdge;
}

// A channel value from 0 to 255 to the nearest byte. The panel asks it of every pixel, in the
// first frame: adding a half and cutting costs half of a call to std::lround, and for values
// that are never negative rounds as it does, bar a hair below a half.
uint8_t roundToByte(float value) {
    return static_cast<uint8_t>(value + 0.5f);  // NOLINT(bugprone-incorrect-roundings)
}

uint8_t mix(uint8_t from, uint8_t to, float amount) {
    return roundToByte(static_cast<float>(from) + static_cast<float>(to - from) * amount);
}

// The panel's pixels: fill, a thin border and rounded corners, edges smoothed by coverage
// so it stays tidy at any content scale.
// The placeholder's rounded panel, `wide` × `high` pixels of RGBA.
std::vector<unsigned char> paintPanel(int wide, int high, float scale) {
    const float radius = std::min({kBannerCornerRadius * scale, wide / 2.0f, high / 2.0f});
    const float border = std::max(1.0f, kBannerBorder * scale);
    std::vector<unsigned char> rgba(static_cast<size_t>(wide) * static_cast<size_t>(high) * 4);
    for (int y = 0; y < high; ++y) {
        for (int x = 0; x < wide; ++x) {
            const float depth = insideRoundedRect(x + 0.5f, y + 0.5f, static_cast<float>(wide),
                                                  static_cast<float>(high), radius);
            const float coverage = std::clamp(depth + 0.5f, 0.0f, 1.0f);
            const float fillAmount = std::clamp(depth - border + 0.5f, 0.0f, 1.0f);
            unsigned char* pixel = &rgba[(static_cast<size_t>(y) * wide + x) * 4];
            pixel[0] = mix(kBannerEdge.r, kBannerFill.r, fillAmount);
            pixel[1] = mix(kBannerEdge.g, kBannerFill.g, fillAmount);
            pixel[2] = mix(kBannerEdge.b, kBannerFill.b, fillAmount);
            pixel[3] = roundToByte(mix(kBannerEdge.a, kBannerFill.a, fillAmount) * coverage);
        }
    }
    return rgba;
}

Texture2D* makePanelTexture(const Size& points, float scale) {
    const int wide = std::max(1, static_cast<int>(std::lround(points.width * scale)));
    const int high = std::max(1, static_cast<int>(std::lround(points.height * scale)));
    // Painted again should another renderer need it, so the renderer alone holds it: the
    // banner is as wide as the screen.
    PixelSource again = [wide, high, scale](std::vector<unsigned char>& rgba, int& pixelsWide,
                                            int& pixelsHigh) {
        rgba = paintPanel(wide, high, scale);
        pixelsWide = wide;
        pixelsHigh = high;
        return true;
    };
    auto* texture = new Texture2D();
    if (!texture->initWithHandle(TextureHandle::fromDecoded(paintPanel(wide, high, scale), wide,
                                                            high, PictureFit{}, again))) {
        texture->release();
        return nullptr;
    }
    texture->setContentSizeInPoints(points);
    return texture;
}

std::atomic<bool> g_placeholderBanner{false};

}  // namespace

void AdsAdmob::setPlaceholderBanner(bool drawn) {
    g_placeholderBanner.store(drawn);
}

bool AdsAdmob::isPlaceholderBanner() {
    return g_placeholderBanner.load();
}

AdsAdmob::AdsAdmob() : m_alive(std::make_shared<bool>(true)) {}

// Lambdas still queued hold a weak pointer, so they find the flag false or already gone and return
// before touching the object.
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

    const bool placeholder = isPlaceholderBanner();
    int code = placeholder ? kAdsReceived : kAdsNetworkError;
    std::string message = placeholder ? "Placeholder banner shown (no ad network on this machine)"
                                      : "No ad network on this machine; no banner";
    if (!m_showResults.empty()) {
        code = m_showResults.front().first;
        message = std::move(m_showResults.front().second);
        m_showResults.pop_front();
    }
    if (placeholder && (code == kAdsReceived || code == kAdsShown)) {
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
    // Cleared so that a show result still waiting in the queue draws nothing when it arrives; the
    // listener hears that result all the same.
    m_bannerVisible = false;
    removeBanner();
}

// No balance is kept: the request fails whatever `points` is, unless queueSpendResult supplied a
// result, which is used up here.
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
        // Drawn before the listener is told, so the listener can already find the node if it could
        // be made. The position is read now: with two shows waiting, both place the banner at the
        // later one's position.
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

// A visible width of 480 gives 480 x 75; for 1000 x 100 the height of 156.25 is cut to 100.
Size AdsAdmob::bannerSize(const Size& visible) {
    return Size(visible.width, std::min(visible.width * kBannerAspect, visible.height));
}

// The y axis points up. In a 480 x 320 area at origin 0, a 480 x 75 banner gets y 245 at the top,
// 122.5 in the centre and 0 at the bottom; as it spans the full width, left, centre and right all
// give x 0.
Vec2 AdsAdmob::bannerOrigin(int position, const Vec2& origin, const Size& visible,
                            const Size& banner) {
    const float left = origin.x;
    const float centreX = origin.x + (visible.width - banner.width) / 2.0f;
    const float right = origin.x + visible.width - banner.width;
    const float bottom = origin.y;
    const float centreY = origin.y + (visible.height - banner.height) / 2.0f;
    const float top = origin.y + visible.height - banner.height;
    switch (position) {
    case kPosCenter:
        return Vec2(centreX, centreY);
    case kPosTop:
        return Vec2(centreX, top);
    case kPosTopLeft:
        return Vec2(left, top);
    case kPosTopRight:
        return Vec2(right, top);
    case kPosBottomLeft:
        return Vec2(left, bottom);
    case kPosBottomRight:
        return Vec2(right, bottom);
    case kPosBottom:
    default:
        return Vec2(centreX, bottom);
    }
}

// Makes the node on first use and afterwards only moves it, so repeated shows share one node and
// its size until removeBanner.
void AdsAdmob::placeBanner() {
    Director* director = Director::getInstance();
    if (director->getView() == nullptr) {
        return;  // nothing to draw on
    }
    if (m_banner == nullptr) {
        // Drawn at the pixels a point takes at the largest size the screen shows: sharp
        // there, and no more pixels to draw than it shows.
        m_banner = makeBanner(bannerSize(director->getVisibleSize()),
                              director->getView()->getLargestPixelsPerPoint());
        if (m_banner == nullptr) {
            return;
        }
    }
    const Size size = m_banner->getContentSize();
    const Vec2 at = bannerOrigin(m_bannerPosition, director->getVisibleOrigin(),
                                 director->getVisibleSize(), size);
    m_banner->setPosition(at.x, at.y);
    followRunningScene();
    // Scenes come and go under a banner: it moves to each new running scene.
    if (Scheduler* scheduler = director->getScheduler()) {
        scheduler->scheduleUpdate([this](float) { followRunningScene(); }, this, false);
    }
}

Node* AdsAdmob::makeBanner(const Size& size, float scale) {
    Node* banner = Node::create();
    Texture2D* texture = makePanelTexture(size, scale > 0.0f ? scale : 1.0f);
    if (banner == nullptr || texture == nullptr) {
        engine::logWarning("AdsAdmob: cannot draw the placeholder banner");
        if (texture != nullptr) {
            texture->release();
        }
        return nullptr;
    }
    banner->setContentSize(size);
    if (Sprite* panel = Sprite::createWithTexture(texture)) {
        panel->setPosition(size.width / 2.0f, size.height / 2.0f);
        banner->addChild(panel);
    }
    texture->release();
    // The label is a courtesy: without the game's font the panel alone still says enough.
    if (!FileUtils::getInstance()->fullPathForFilename(kBannerFont).empty()) {
        if (Label* label = Label::createWithTTF(kBannerText, kBannerFont,
                                                std::max(1.0f, size.height * 0.3f))) {
            label->setTextColor(kBannerLabel);
            label->setPosition(size.width / 2.0f, size.height / 2.0f);
            banner->addChild(label, 1);
        }
    }
    banner->retain();
    return banner;
}

// Runs at each placement and from the scheduler's update, so it returns early when the banner is
// already in the running scene. With no running scene the banner stays as it is, and a later call
// attaches it.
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
    // The callback captures `this`, so it has to be gone before the destructor finishes; the
    // destructor relies on this call for that.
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
