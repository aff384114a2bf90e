#include "launch/GameApplication.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/base/Vec2.h"
#include "engine/director/Director.h"
#include "engine/director/GLContextAttrs.h"
#include "engine/director/ResolutionPolicy.h"
#include "engine/director/View.h"
#include "engine/io/FileUtils.h"
#include "engine/io/HttpClient.h"
#include "engine/scene/TextureCache.h"
#include "launch/GameController.h"
#include "screens/HomeLayer.h"
#include "settings/SoundManager.h"
#include "shell/GameParams.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

engine::Size designSize(320, 480);
std::function<void()> profileInit;

namespace {

struct ProfileRow {
    tagResource resource;
    engine::Size design;
    void (GameParams::*init)();
};

// The search order: the first row at least as large as the frame in both directions wins.
const std::array<ProfileRow, 8> kProfiles = {{
    {{{320, 480}, "iphonesd"}, {320, 480}, &GameParams::initIphonesd},
    {{{640, 960}, "iphone4"}, {320, 480}, &GameParams::initIphone4},
    {{{640, 1136}, "iphone5"}, {320, 568}, &GameParams::initIphone5},
    {{{750, 1334}, "iphone6"}, {375, 667}, &GameParams::initIphone6},
    {{{768, 1024}, "ipadsd"}, {768, 1024}, &GameParams::initIpadsd},
    {{{1242, 2208}, "iphone6plus"}, {414, 736}, &GameParams::initIphone6plus},
    {{{1536, 2048}, "ipadhd"}, {768, 1024}, &GameParams::initIpadhd},
    {{{1600, 2560}, "tabpro84"}, {768, 1024}, &GameParams::initTabPro84},
}};

void copyResource(tagResource& to, const tagResource& from) {
    to.size = from.size;
    std::copy(std::begin(from.directory), std::end(from.directory), std::begin(to.directory));
}

// The first row at least as large as `frame` (pixels) in both directions; null when it is
// larger than every row.
const ProfileRow* rowFor(const engine::Size& frame) {
    for (const ProfileRow& row : kProfiles) {
        tagResource resource;
        copyResource(resource, row.resource);
        if (resource.size.width >= frame.width && resource.size.height >= frame.height) {
            return &row;
        }
    }
    return nullptr;
}

// The profile of a `frame` (pixels): search paths, designSize, profileInit.
void chooseProfile(const engine::Size& frame) {
    GameParams* params = GameParams::getInstance();
    // A frame larger than every row keeps the 320 x 480 design and "common" alone, laid out
    // as the iphone4 profile.
    const ProfileRow* row = rowFor(frame);
    const auto init = row != nullptr ? row->init : kProfiles[1].init;
    profileInit = [params, init] { (params->*init)(); };
    if (row != nullptr) {
        designSize = row->design;
    }
    engine::FileUtils::getInstance()->setSearchPaths(GameApplication::searchPathsFor(frame));
}

// Pixels of the art per design point: what its pictures measure at.
float contentScaleOf(const engine::Size& design) {
    return std::min(1536.0f / design.width, 2272.0f / design.height);
}

// While the window's renderer starts, the home screen's first pictures are decoded and
// shrunk on a thread of their own: the frame alone tells the profile, the visible area and
// the scales the launch goes on to set, and the window how large it can show the frame.
void decodeHomeScreenAhead(const engine::Size& frame, float largestShownScale) {
    chooseProfile(frame);
    constexpr engine::ResolutionPolicy policy = engine::ResolutionPolicy::FixedWidth;
    const engine::Size visible = engine::View::visibleSizeFor(frame, designSize, policy);
    const engine::Vec2 pixelsPerPoint = engine::View::scaleFor(frame, designSize, policy);
    const float contentScale = contentScaleOf(designSize);
    // What the Director's picture hold scale will be once the view is set up; a picture
    // shrunk for another is decoded again, so a miss costs time, never sharpness.
    const float heldPerMeasured =
        std::max(pixelsPerPoint.x, pixelsPerPoint.y) * largestShownScale / contentScale;
    engine::TextureCache::getInstance()->decodeAhead(
        HomeLayer::picturesShownFirst(visible, contentScale), heldPerMeasured);
}

}  // namespace

std::vector<std::string> GameApplication::searchPathsFor(const engine::Size& frame) {
    std::vector<std::string> searchPaths{"common"};
    if (const ProfileRow* row = rowFor(frame)) {
        tagResource resource;
        copyResource(resource, row->resource);
        searchPaths.emplace_back(resource.directory);
    }
    return searchPaths;
}

GameApplication::GameApplication() {
    // The game names itself to the servers it asks, from its first request on.
    engine::HttpClient::setUserAgent("Brimble");
}

GameApplication::~GameApplication() = default;

bool GameApplication::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    engine::View* view = director->getView();
    if (view == nullptr) {
        engine::ViewSettings settings = engine::View::getDefaultSettings();
        if (!(settings.frameSize.width > 0.0f) || !(settings.frameSize.height > 0.0f)) {
            // A host that gives no frame gets the phone the game was drawn for.
            settings.frameSize = engine::Size(720.0f, 1280.0f);
        }
        if (settings.title.empty()) {
            settings.title = "Brimble";
        }
        settings.beforeRenderer = decodeHomeScreenAhead;
        view = engine::View::createWithSettings("Unlimited", settings);
        if (view == nullptr) {
            // Nothing can be shown or laid out without a screen; the engine has said why.
            engine::logError("GameApplication: no view could be made; the game cannot start");
            return false;
        }
        director->setView(view);
    }

    setResourceSearchResolution();

    director->setContentScaleFactor(contentScaleOf(designSize));
    view->setDesignResolutionSize(designSize.width, designSize.height,
                                  engine::ResolutionPolicy::FixedWidth);

    // The profile positions are measured from the top of the visible area, so the design
    // resolution has to be in place before they are computed.
    GameParams::getInstance()->initCommon();
    if (profileInit) {
        profileInit();
    }

    GameController::getInstance()->handleUserAccessGame();
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
    // Paused whatever the music switch says; the foreground call-back decides what resumes.
    engine::AudioEngine::getInstance()->pauseBackgroundMusic();
}

void GameApplication::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
    SoundManager::getInstance()->resumeBackgroundMusic();
}

void GameApplication::initGLContextAttrs() {
    engine::View::setGLContextAttrs({8, 8, 8, 8, 24, 8});
}

void GameApplication::setResourceSearchResolution() {
    const engine::View* view = engine::Director::getInstance()->getView();
    ENGINE_ASSERT(view != nullptr,
                  "GameApplication: make the view before choosing the resources "
                  "(applicationDidFinishLaunching does)");
    // Without a view no row is compared: "common" alone, as for a screen no row serves.
    chooseProfile(view != nullptr ? view->getFrameSize() : engine::Size(1e9f, 1e9f));
}
