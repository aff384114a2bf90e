#include "engine/plugin/AdsAdmob.h"

#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"

namespace engine {
namespace plugin {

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

void AdsAdmob::placeBanner() {}

void AdsAdmob::removeBanner() {}

}  // namespace plugin
}  // namespace engine
