#pragma once

#include "engine/plugin/AdsListener.h"
#include "engine/plugin/PluginProtocol.h"

#include <map>
#include <string>

namespace engine {
namespace plugin {

/// Key-value settings passed to an ads plug-in; their meaning is the plug-in's.
using AdsInfo = std::map<std::string, std::string>;

/// Ad positions as plug-ins number them.
enum AdsPosition : int {
    kPosCenter = 0,
    kPosTop = 1,
    kPosTopLeft = 2,
    kPosTopRight = 3,
    kPosBottom = 4,
    kPosBottomLeft = 5,
    kPosBottomRight = 6,
};

/// The ads side of a plug-in: banner show and hide, developer info, points.
class ProtocolAds : public PluginProtocol {
public:
    /// Gives the plug-in the account settings (the ad unit id, ...).
    virtual void configDeveloperInfo(const AdsInfo& info) = 0;

    /// Requests an ad with `info` at `position` (an AdsPosition); the result reaches the
    /// listener later, on the main thread.
    virtual void showAds(const AdsInfo& info, int position) = 0;

    /// Removes the shown ad, if any.
    virtual void hideAds(const AdsInfo& info) = 0;

    /// Spends `points` the player earned; the result reaches the listener.
    virtual void spendPoints(int points) = 0;

    /// The listener that receives every later result; null for none. Not owned: it must
    /// outlive its registration (set another or null before destroying it).
    void setAdsListener(AdsListener* listener) { m_listener = listener; }

    /// The current listener, or null.
    AdsListener* getAdsListener() const { return m_listener; }

private:
    AdsListener* m_listener = nullptr;
};

}  // namespace plugin
}  // namespace engine
