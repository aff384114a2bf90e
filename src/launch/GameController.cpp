#include "launch/GameController.h"

#include "GameConfig.h"
#include "engine/director/Director.h"
#include "engine/plugin/SocialAgent.h"
#include "gameplay/GameLayer.h"
#include "gameplay/User.h"
#include "screens/Browser.h"
#include "screens/HomeLayer.h"
#include "screens/PlayGamesLayer.h"
#include "sdk/gpg/StandInScreens.h"
#include "services/AdmobHelper.h"
#include "services/GoogleAnalyticsHelper.h"
#include "settings/SoundManager.h"

GameController* GameController::getInstance() {
    static GameController instance;
    return &instance;
}

void GameController::handleUserAccessGame() {
    // The scene enters on the next frame, after the services below have started, so its
    // enter handler already finds sound, ads and analytics ready.
    engine::Director::getInstance()->runWithScene(HomeLayer::createScene());
    GameLayer::showJumpHintInNextGame();  // the first game of the run says how to jump
    initThirdParty();
    initAnalytics();
    SoundManager::getInstance();
    User::getInstance();
}

void GameController::initThirdParty() {
    AdmobHelper::getInstance()->initialize(config::kAdUnitId);
    // The social agent's web pages open as the game's do: a page that cannot open is told.
    engine::plugin::SocialAgent::getInstance()->setUrlOpener(&Browser::open);
    // The Play Games stand-in has no screens of its own: the game draws what they show.
    gpg::StandInScreens::setPresenter(&PlayGamesLayer::present);
}

void GameController::initAnalytics() {
    auto* analytics = com::vesk::plugin::GoogleAnalyticsHelper::getInstance();
    analytics->setAppName("Brimble");
    analytics->setAppVersion("1.0");
    analytics->setTrackingId(config::kAnalyticsTrackingId);
    analytics->init();
    analytics->sendEvent("General", "App Became Active", "Login", 0);
}
