// On every profile, and on the launch's fallback, each button of the home and game-over
// screens lies wholly inside the visible area and above the banner, so no press of a button
// can land on the ad. The game's own screens on the build's real pictures, the banner as the
// desktop's ads plug-in places it.

#include "engine/director/Director.h"
#include "engine/plugin/AdsAdmob.h"
#include "engine/plugin/PluginManager.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Node.h"
#include "gameplay/GameLayer.h"
#include "scenario/GameDriver.h"
#include "screens/HomeLayer.h"
#include "screens/OverLayer.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct ScreenCase {
    const char* name;
    engine::Size frame;
};

void PrintTo(const ScreenCase& c, std::ostream* out) {
    *out << c.name;
}

// `node`'s bounding box in world (design) coordinates.
engine::Rect worldBox(const engine::Node* node) {
    const engine::Rect box = node->getBoundingBox();
    const engine::Node* parent = node->getParent();
    if (parent == nullptr) {
        return box;
    }
    const engine::Vec2 low = parent->convertToWorldSpace(box.origin);
    const engine::Vec2 high =
        parent->convertToWorldSpace(box.origin + engine::Vec2(box.size.width, box.size.height));
    return {low, engine::Size(high.x - low.x, high.y - low.y)};
}

std::string describe(const engine::Rect& r) {
    return "(" + std::to_string(r.getMinX()) + ", " + std::to_string(r.getMinY()) + ") to (" +
           std::to_string(r.getMaxX()) + ", " + std::to_string(r.getMaxY()) + ")";
}

engine::Rect bannerBox() {
    auto* ads = dynamic_cast<engine::plugin::AdsAdmob*>(
        engine::plugin::PluginManager::getInstance()->loadPlugin("AdsAdmob"));
    if (ads == nullptr || !ads->isBannerVisible() || ads->getBannerNode() == nullptr) {
        return {};
    }
    return worldBox(ads->getBannerNode());
}

// Every item of `menu` inside `visible` and wholly above `banner`.
void expectClear(const engine::Menu* menu, const engine::Rect& visible, const engine::Rect& banner,
                 const char* screen) {
    ASSERT_NE(menu, nullptr) << screen;
    int buttons = 0;
    for (const engine::Node* item : menu->getChildren()) {
        const engine::Rect box = worldBox(item);
        ++buttons;
        SCOPED_TRACE(std::string(screen) + " button " + std::to_string(item->getTag()) + " at " +
                     describe(box) + ", banner " + describe(banner) + ", visible " +
                     describe(visible));
        EXPECT_GE(box.getMinX(), visible.getMinX());
        EXPECT_LE(box.getMaxX(), visible.getMaxX());
        EXPECT_LE(box.getMaxY(), visible.getMaxY());
        EXPECT_GE(box.getMinY(), banner.getMaxY()) << "the button reaches into the banner";
    }
    EXPECT_EQ(buttons, 4) << screen;
}

class BannerClearance : public ::testing::TestWithParam<ScreenCase> {};

// Each profile at the largest screen it serves, and the fallback at a screen larger than
// every row; then common screens that leave a profile less height than its own row does.
INSTANTIATE_TEST_SUITE_P(
    Profiles, BannerClearance,
    ::testing::Values(ScreenCase{"Iphonesd", {320, 480}}, ScreenCase{"Iphone4", {640, 960}},
                      ScreenCase{"Iphone5", {640, 1136}}, ScreenCase{"Iphone6", {750, 1334}},
                      ScreenCase{"Ipadsd", {768, 1024}}, ScreenCase{"Iphone6plus", {1242, 2208}},
                      ScreenCase{"Ipadhd", {1536, 2048}}, ScreenCase{"Tabpro84", {1600, 2560}},
                      ScreenCase{"Fallback", {1440, 3040}}),
    [](const ::testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Screens, BannerClearance,
                         ::testing::Values(ScreenCase{"Iphone5On600x1024", {600, 1024}},
                                           ScreenCase{"Iphone6plusOn800x1280", {800, 1280}},
                                           ScreenCase{"Iphone6plusOn1200x1920", {1200, 1920}},
                                           ScreenCase{"Tabpro84On1080x2340", {1080, 2340}}),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) {
                             return std::string(info.param.name);
                         });

// A phone shows its banner there; the desktop's development placeholder stands in for it.
class PlaceholderOn {
public:
    PlaceholderOn() { engine::plugin::AdsAdmob::setPlaceholderBanner(true); }
    ~PlaceholderOn() { engine::plugin::AdsAdmob::setPlaceholderBanner(false); }
    PlaceholderOn(const PlaceholderOn&) = delete;
    PlaceholderOn& operator=(const PlaceholderOn&) = delete;
};

TEST_P(BannerClearance, EveryButtonOfTheHomeAndGameOverScreensLiesAboveTheBanner) {
    const PlaceholderOn placeholder;
    GameDriver::Options options;
    options.frame = GetParam().frame;
    GameDriver driver(options);
    engine::Director* director = engine::Director::getInstance();
    const engine::Rect visible(director->getVisibleOrigin(), director->getVisibleSize());

    driver.step(30);
    const engine::Rect homeBanner = bannerBox();
    ASSERT_GT(homeBanner.size.height, 0) << "the home screen shows the banner";
    ASSERT_NE(driver.getHome(), nullptr);
    expectClear(driver.getHome()->getMenu(), visible, homeBanner, "home");

    driver.startGame();
    driver.jumpToMiss();
    driver.stepUntilSettled();
    ASSERT_NE(driver.getOver(), nullptr);
    driver.step(4 * 60);  // the game-over screen asks for the banner again after 2.5 s
    const engine::Rect overBanner = bannerBox();
    ASSERT_GT(overBanner.size.height, 0) << "the game-over screen shows the banner";
    expectClear(driver.getOver()->getMenu(), visible, overBanner, "game over");
}

}  // namespace

// Where no ad network answers, no banner is drawn on the game's screens and nothing takes
// its place; the buttons stay where the test above finds them clear of a phone's banner.
TEST(NoBanner, TheHomeAndGameOverScreensShowNone) {
    GameDriver::Options options;
    options.frame = engine::Size(750, 1334);
    GameDriver driver(options);
    driver.step(30);
    auto* ads = dynamic_cast<engine::plugin::AdsAdmob*>(
        engine::plugin::PluginManager::getInstance()->loadPlugin("AdsAdmob"));
    ASSERT_NE(ads, nullptr);
    EXPECT_FALSE(ads->getRequests().empty()) << "the home screen asked for its banner";
    EXPECT_EQ(ads->getBannerNode(), nullptr) << "the home screen";
    ASSERT_NE(driver.getHome(), nullptr);
    EXPECT_EQ(driver.getHome()->getMenu()->getChildrenCount(), 4u);
    driver.startGame();
    driver.jumpToMiss();
    driver.stepUntilSettled();
    ASSERT_NE(driver.getOver(), nullptr);
    driver.step(4 * 60);
    EXPECT_EQ(ads->getBannerNode(), nullptr) << "the game-over screen";
}
