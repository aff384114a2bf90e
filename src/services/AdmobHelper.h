#pragma once

#include "engine/plugin/ProtocolAds.h"

#include <memory>
#include <string>

class GameAdsListener;

/// The banner advertisement through the "AdsAdmob" plug-in. A show request is sent only
/// while no ad is marked shown; the listener marks it shown when the plug-in answers, and
/// hideAds clears the mark. Before initialize, or when the plug-in did not load, show and
/// hide do nothing. Main thread only (the plug-in answers there too).
class AdmobHelper {
public:
    /// Where every screen asks for the banner: the plug-in's position 4, bottom centre.
    static constexpr int kBannerPosition = engine::plugin::kPosBottom;

    /// The one instance, built on first use.
    static AdmobHelper* getInstance();

    ~AdmobHelper();
    AdmobHelper(const AdmobHelper&) = delete;
    AdmobHelper& operator=(const AdmobHelper&) = delete;

    /// Loads the plug-in and gives it `adUnitId`, the listener and debug mode.
    void initialize(const std::string& adUnitId);

    /// Asks for the banner at the plug-in's `position` (the game uses kBannerPosition),
    /// unless an ad is marked shown.
    void showAds(int position);

    /// Hides the banner (always sent) and clears the shown mark.
    void hideAds();

    /// Marks the ad shown or not.
    void setAdShowed(bool showed) { m_adShowed = showed; }

    /// True while the ad is marked shown.
    bool isAdShowed() const { return m_adShowed; }

private:
    AdmobHelper();

    bool m_adShowed = false;
    engine::plugin::ProtocolAds* m_ads = nullptr;
    engine::plugin::AdsInfo m_adSettings;
    std::unique_ptr<GameAdsListener> m_listener;
};
