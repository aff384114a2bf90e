#pragma once

#include "engine/plugin/AdsListener.h"

/// Receives the ads plug-in's results for AdmobHelper: every result marks the banner
/// shown; a network or unknown error (5, 6) first hides it. Runs on the main thread.
class GameAdsListener : public engine::plugin::AdsListener {
public:
    /// Logs the result; hides the ad on codes 5 and 6; marks the ad shown.
    void onAdsResult(int code, const char* message) override;

    /// Logs the points and spends them through `ads` (when not null).
    void onPlayerGetPoints(engine::plugin::ProtocolAds* ads, int points) override;
};
