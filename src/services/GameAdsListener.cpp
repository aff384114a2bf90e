#include "services/GameAdsListener.h"

#include "engine/base/Log.h"
#include "engine/plugin/ProtocolAds.h"
#include "services/AdmobHelper.h"

void GameAdsListener::onAdsResult(int code, const char* message) {
    engine::log("OnAdsResult, code : %d, msg : %s", code, message ? message : "");
    if (code == engine::plugin::kAdsNetworkError || code == engine::plugin::kAdsUnknownError) {
        AdmobHelper::getInstance()->hideAds();
    }
    // Every answer counts as shown, errors too: no new request goes out until the next
    // hideAds, so a failing network is not asked again on every screen.
    AdmobHelper::getInstance()->setAdShowed(true);
}

void GameAdsListener::onPlayerGetPoints(engine::plugin::ProtocolAds* ads, int points) {
    engine::log("Player get points : %d", points);
    if (ads != nullptr) {
        ads->spendPoints(points);
    }
}
