#include "services/AdmobHelper.h"

#include "engine/plugin/PluginManager.h"
#include "services/GameAdsListener.h"

AdmobHelper* AdmobHelper::getInstance() {
    static AdmobHelper instance;
    return &instance;
}

AdmobHelper::AdmobHelper() = default;

// Only the settings go: at process exit the plug-in framework may already be gone, so the
// plug-in is not touched here.
AdmobHelper::~AdmobHelper() = default;

void AdmobHelper::initialize(const std::string& adUnitId) {
    auto listener = std::make_unique<GameAdsListener>();
    m_ads = dynamic_cast<engine::plugin::ProtocolAds*>(
        engine::plugin::PluginManager::getInstance()->loadPlugin("AdsAdmob"));
    if (m_ads != nullptr) {
        m_ads->configDeveloperInfo({{"AdmobID", adUnitId}});
        // The plug-in takes the new listener before the old one is freed.
        m_ads->setAdsListener(listener.get());
        m_ads->setDebugMode(true);
    }
    m_listener = std::move(listener);
    m_adSettings["AdmobType"] = "1";
    m_adSettings["AdmobSizeEnum"] = "6";
}

void AdmobHelper::showAds(int position) {
    if (m_adShowed || m_ads == nullptr) {
        return;
    }
    m_ads->showAds(m_adSettings, position);
}

void AdmobHelper::hideAds() {
    if (m_ads != nullptr) {
        m_ads->hideAds(m_adSettings);
    }
    m_adShowed = false;
}
