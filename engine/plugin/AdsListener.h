#pragma once

namespace engine {
namespace plugin {

class ProtocolAds;

/// Result codes an ads plug-in reports to its listener.
enum AdsResultCode : int {
    kAdsReceived = 0,     ///< an ad arrived and is shown
    kAdsShown = 1,        ///< a full-screen ad opened
    kAdsDismissed = 2,    ///< a full-screen ad closed
    kAdsPointsSpent = 3,  ///< spendPoints succeeded
    kAdsPointsSpendFailed = 4,
    kAdsNetworkError = 5,  ///< no ad: the network failed
    kAdsUnknownError = 6,  ///< no ad: any other failure
};

/// Told what an ads plug-in did. Always called on the main thread.
class AdsListener {
public:
    /// An ad request ended with `code` (an AdsResultCode) and a readable `message`.
    virtual void onAdsResult(int code, const char* message) = 0;

    /// The player earned `points` through `ads` (offer walls).
    virtual void onPlayerGetPoints(ProtocolAds* ads, int points) = 0;

    virtual ~AdsListener() = default;
};

}  // namespace plugin
}  // namespace engine
