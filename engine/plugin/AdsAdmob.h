#pragma once

#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/plugin/ProtocolAds.h"

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Node;

namespace plugin {

/// The desktop "AdsAdmob": no ad network. As an ad SDK that cannot load an ad, it draws no
/// banner and answers showAds with kAdsNetworkError (unless a test queued another result).
/// For development it can draw an honest placeholder instead (setPlaceholderBanner): a
/// light, see-through "Ad placeholder" panel at the asked position over the running scene,
/// answered with kAdsReceived; hideAds removes it. Every request is recorded so tests can
/// read what the game asked for. Results reach the listener on the main thread.
class AdsAdmob : public ProtocolAds {
public:
    /// One request as the plug-in received it.
    struct Request {
        enum class Kind { ConfigDeveloperInfo, Show, Hide, SpendPoints };
        Kind kind;
        AdsInfo info;
        int position = -1;  ///< Show only
        int points = 0;     ///< SpendPoints only
    };

    AdsAdmob();
    ~AdsAdmob() override;

    std::string getPluginName() const override { return "AdsAdmob"; }
    std::string getPluginVersion() const override { return "desktop-1"; }

    void configDeveloperInfo(const AdsInfo& info) override;
    void showAds(const AdsInfo& info, int position) override;
    void hideAds(const AdsInfo& info) override;
    void spendPoints(int points) override;

    /// Development only: draw the placeholder where a banner would be (default off: no
    /// banner, as on a machine no ad network answers). Process-wide; set before showAds.
    static void setPlaceholderBanner(bool drawn);
    static bool isPlaceholderBanner();

    /// The developer info given last (the "AdmobID", ...).
    const AdsInfo& getDeveloperInfo() const { return m_developerInfo; }

    /// The next show reports `code` and `message` instead of the default answer (queued, in
    /// order). Only kAdsReceived or kAdsShown, with the placeholder on, draws a banner.
    void queueShowResult(int code, std::string message);

    /// The next spendPoints reports `code` and `message` (queued, in order).
    void queueSpendResult(int code, std::string message);

    /// Tells the listener, on the main thread, that the player earned `points`.
    void reportPlayerPoints(int points);

    /// Every request so far, oldest first.
    const std::vector<Request>& getRequests() const { return m_requests; }

    /// Forgets the recorded requests.
    void clearRequests() { m_requests.clear(); }

    /// True while the placeholder banner is meant to be on screen.
    bool isBannerVisible() const { return m_bannerVisible; }

    /// Position of the banner shown last (an AdsPosition).
    int getBannerPosition() const { return m_bannerPosition; }

    /// The drawn placeholder (a child of the running scene), or null.
    Node* getBannerNode() const { return m_banner; }

    /// Size of the placeholder in design points: a 320 x 50 banner's shape across the
    /// visible width, no taller than `visible`.
    static Size bannerSize(const Size& visible);

    /// Lower-left corner of a banner of `banner` size at `position` (an AdsPosition; an
    /// unknown one counts as bottom) in the visible area of `origin` and `visible` size.
    static Vec2 bannerOrigin(int position, const Vec2& origin, const Size& visible,
                             const Size& banner);

private:
    void deliverResult(int code, std::string message);
    void placeBanner();
    /// A retained banner node of `size` points drawn at `scale` pixels a point, or null.
    static Node* makeBanner(const Size& size, float scale);
    void removeBanner();
    void followRunningScene();

    AdsInfo m_developerInfo;
    std::vector<Request> m_requests;
    std::deque<std::pair<int, std::string>> m_showResults;
    std::deque<std::pair<int, std::string>> m_spendResults;
    bool m_bannerVisible = false;
    int m_bannerPosition = kPosBottom;
    Node* m_banner = nullptr;
    // Shared with the results still queued for the main thread, so a result that arrives
    // after the plug-in was unloaded finds it gone instead of touching freed memory.
    std::shared_ptr<bool> m_alive;
};

}  // namespace plugin
}  // namespace engine
