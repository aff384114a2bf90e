#include "engine/director/Director.h"
#include "engine/plugin/AdsAdmob.h"
#include "engine/plugin/PluginManager.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using engine::Size;
using engine::Vec2;
using engine::plugin::AdsAdmob;

namespace {

// The development placeholder, on for one test.
class PlaceholderOn {
public:
    PlaceholderOn() { AdsAdmob::setPlaceholderBanner(true); }
    ~PlaceholderOn() { AdsAdmob::setPlaceholderBanner(false); }
    PlaceholderOn(const PlaceholderOn&) = delete;
    PlaceholderOn& operator=(const PlaceholderOn&) = delete;
};

class RecordingListener : public engine::plugin::AdsListener {
public:
    void onAdsResult(int code, const char* message) override {
        codes.push_back(code);
        messages.emplace_back(message);
    }
    void onPlayerGetPoints(engine::plugin::ProtocolAds*, int) override {}
    std::vector<int> codes;
    std::vector<std::string> messages;
};

}  // namespace

// Places are lower-left corners with y growing upwards, offset by the visible origin. Centred x is
// 10 + (375 - 320) / 2 = 37.5 and right-aligned x is 10 + 375 - 320 = 65. The top row is at 20 +
// 667 - 50 = 637 and the middle at 20 + (667 - 50) / 2 = 328.5. An unknown position such as 99
// falls back to bottom centre.
TEST(AdsBanner, SitsAtTheAskedPlaceOfTheVisibleArea) {
    const Vec2 origin(10.0f, 20.0f);
    const Size visible(375.0f, 667.0f);
    const Size banner(320.0f, 50.0f);
    const struct {
        int position;
        Vec2 expected;
    } cases[] = {
        {engine::plugin::kPosCenter, {37.5f, 328.5f}},
        {engine::plugin::kPosTop, {37.5f, 637.0f}},
        {engine::plugin::kPosTopLeft, {10.0f, 637.0f}},
        {engine::plugin::kPosTopRight, {65.0f, 637.0f}},
        {engine::plugin::kPosBottom, {37.5f, 20.0f}},
        {engine::plugin::kPosBottomLeft, {10.0f, 20.0f}},
        {engine::plugin::kPosBottomRight, {65.0f, 20.0f}},
        {99, {37.5f, 20.0f}},
    };
    for (const auto& c : cases) {
        const Vec2 at = AdsAdmob::bannerOrigin(c.position, origin, visible, banner);
        EXPECT_FLOAT_EQ(at.x, c.expected.x) << c.position;
        EXPECT_FLOAT_EQ(at.y, c.expected.y) << c.position;
    }
    // A 320 x 50 banner's shape across the visible width, never taller than the screen.
    const Size phone = AdsAdmob::bannerSize(Size(320.0f, 480.0f));
    EXPECT_FLOAT_EQ(phone.width, 320.0f);
    EXPECT_FLOAT_EQ(phone.height, 50.0f);
    // The height is width * 50 / 320, so 768 gives 120. For the flat screen below, 300 would give
    // 46.875, which is cut to the screen's height of 40.
    const Size tablet = AdsAdmob::bannerSize(Size(768.0f, 1024.0f));
    EXPECT_FLOAT_EQ(tablet.width, 768.0f);
    EXPECT_FLOAT_EQ(tablet.height, 120.0f);
    const Size flat = AdsAdmob::bannerSize(Size(300.0f, 40.0f));
    EXPECT_FLOAT_EQ(flat.width, 300.0f);
    EXPECT_FLOAT_EQ(flat.height, 40.0f);
}

TEST(AdsBanner, IsDrawnOverTheRunningSceneAndFollowsSceneChanges) {
    const PlaceholderOn placeholder;
    testsupport::HeadlessEngine stage;
    engine::Scene* scene = engine::Scene::create();
    stage.run(scene);
    AdsAdmob ads;
    ads.showAds({}, engine::plugin::kPosBottom);
    EXPECT_EQ(ads.getBannerNode(), nullptr);  // drawn when the answer arrives
    stage.advance(1.0f / 60.0f);
    ASSERT_NE(ads.getBannerNode(), nullptr);
    EXPECT_EQ(ads.getBannerNode()->getParent(), scene);
    EXPECT_FLOAT_EQ(ads.getBannerNode()->getPositionX(), 0.0f);
    EXPECT_FLOAT_EQ(ads.getBannerNode()->getPositionY(), 0.0f);
    EXPECT_FLOAT_EQ(ads.getBannerNode()->getContentSize().width, 375.0f);

    engine::Scene* next = engine::Scene::create();
    stage.director()->replaceScene(next);
    stage.advance(2.0f / 60.0f);
    EXPECT_EQ(ads.getBannerNode()->getParent(), next);

    ads.hideAds({});
    EXPECT_EQ(ads.getBannerNode(), nullptr);
    EXPECT_TRUE(next->getChildren().empty());
}

TEST(AdsBanner, AnErrorAnswerDrawsNothing) {
    const PlaceholderOn placeholder;
    testsupport::HeadlessEngine stage;
    engine::Scene* scene = engine::Scene::create();
    stage.run(scene);
    AdsAdmob ads;
    ads.queueShowResult(engine::plugin::kAdsNetworkError, "offline");
    ads.showAds({}, engine::plugin::kPosBottom);
    stage.advance(2.0f / 60.0f);
    EXPECT_EQ(ads.getBannerNode(), nullptr);
    EXPECT_FALSE(ads.isBannerVisible());
}

namespace {

// A scene of one strong colour, so whatever the banner draws stands out from it.
engine::Scene* blueScene() {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::LayerColor::create(engine::Color4B(0, 0, 255, 255)));
    return scene;
}

// Leaves a margin of 7 steps per channel around pure blue. The panel's fill, with red above 150,
// cannot pass for background.
bool isBackground(const engine::Color4B& c) {
    return c.r < 8 && c.g < 8 && c.b > 247;
}

// Pixels of one row of the banner darker than the panel's fill: the label's letters.
int darkPixelsAcross(const testsupport::HeadlessEngine& stage, float y, float from, float to) {
    // Samples every 1.5 design units, with `from` included and `to` left out: 100 to 275 gives 117
    // samples. The limit of 120 lies below the least red allowed for the fill, 150, so plain panel
    // is not counted.
    int dark = 0;
    for (float x = from; x < to; x += 1.5f) {
        if (stage.pixelAt(Vec2(x, y)).r < 120) {
            ++dark;
        }
    }
    return dark;
}

}  // namespace

// Where no ad network answers (the desktop, the browser), the plug-in behaves as an ad SDK
// that cannot load an ad: it says so, and draws nothing at all, so no empty or broken box
// sits on the game's screens.
TEST(AdsBanner, WithoutTheDevelopmentPlaceholderNothingIsDrawnAndTheAnswerSaysWhy) {
    testsupport::HeadlessEngine stage;
    engine::Scene* scene = blueScene();
    stage.run(scene);
    AdsAdmob ads;
    RecordingListener listener;
    ads.setAdsListener(&listener);
    for (const int position : {engine::plugin::kPosBottom, engine::plugin::kPosTop}) {
        ads.showAds({}, position);
    }
    stage.step(3);
    EXPECT_EQ(listener.codes, (std::vector<int>{engine::plugin::kAdsNetworkError,
                                                engine::plugin::kAdsNetworkError}));
    EXPECT_NE(listener.messages[0].find("No ad network"), std::string::npos)
        << listener.messages[0];
    EXPECT_EQ(ads.getBannerNode(), nullptr);
    EXPECT_FALSE(ads.isBannerVisible());
    EXPECT_EQ(scene->getChildrenCount(), 1u) << "nothing added to the scene";
    for (const float y : {1.0f, 30.0f, 640.0f, 660.0f}) {
        EXPECT_TRUE(isBackground(stage.pixelAt(Vec2(187.5f, y)))) << "y " << y;
    }
    ads.setAdsListener(nullptr);
}

TEST(AdsBannerPixels, ALightSeeThroughPanelWithABorderWhereAsked) {
    const PlaceholderOn placeholder;
    const struct {
        int position;
        float bottom;  // design y of the banner's lower edge, 375 x 667 visible
    } cases[] = {
        {engine::plugin::kPosBottom, 0.0f},
        {engine::plugin::kPosTop, 667.0f - 375.0f * 50.0f / 320.0f},
        {engine::plugin::kPosCenter, (667.0f - 375.0f * 50.0f / 320.0f) / 2.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        testsupport::HeadlessEngine::Options options;
        options.contentScaleFactor = 2.0f;
        testsupport::HeadlessEngine stage(options);
        stage.run(blueScene());
        AdsAdmob ads;
        ads.showAds({}, c.position);
        stage.step(2);
        ASSERT_NE(ads.getBannerNode(), nullptr);
        const float height = 375.0f * 50.0f / 320.0f;
        const float middle = c.bottom + height / 2.0f;

        // The fill: light, yet the blue scene shows through it.
        const engine::Color4B fill = stage.pixelAt(Vec2(30.0f, middle));
        EXPECT_GT(fill.r, 150) << "the panel is light";
        EXPECT_LT(fill.r, 235) << "the panel lets the game show through";
        EXPECT_GT(fill.b, fill.r) << "the blue under it tints it";
        // The thin border is darker than the fill, just inside the edge.
        const engine::Color4B edge = stage.pixelAt(Vec2(187.5f, c.bottom + 0.4f));
        EXPECT_LT(edge.r, fill.r - 30);
        // Rounded: the very corner is the scene, the panel starts a little way in.
        EXPECT_TRUE(isBackground(stage.pixelAt(Vec2(0.3f, c.bottom + 0.3f))));
        // Nothing beyond its edges.
        if (c.bottom + height < 665.0f) {
            EXPECT_TRUE(isBackground(stage.pixelAt(Vec2(187.5f, c.bottom + height + 2.0f))));
        }
        if (c.bottom > 2.0f) {
            EXPECT_TRUE(isBackground(stage.pixelAt(Vec2(187.5f, c.bottom - 2.0f))));
        }
        // Without the game's font there is no label: the middle row is fill all across.
        EXPECT_EQ(darkPixelsAcross(stage, middle, 100.0f, 275.0f), 0);
    }
}

TEST(AdsBannerPixels, CarriesASmallCentredLabelInTheGameFont) {
    const PlaceholderOn placeholder;
    const char* sourceDir = std::getenv("BRIMBLE_SOURCE_DIR");
    ASSERT_NE(sourceDir, nullptr) << "run through ctest, which sets BRIMBLE_SOURCE_DIR";
    testsupport::HeadlessEngine::Options options;
    options.resourceRoot = std::string(sourceDir) + "/assets";
    testsupport::HeadlessEngine stage(options);
    stage.run(blueScene());
    AdsAdmob ads;
    ads.showAds({}, engine::plugin::kPosBottom);
    stage.step(2);
    ASSERT_NE(ads.getBannerNode(), nullptr);
    const float middle = 375.0f * 50.0f / 320.0f / 2.0f;
    // Letters in the middle, none near the ends: centred and small.
    EXPECT_GT(darkPixelsAcross(stage, middle, 120.0f, 255.0f), 10);
    EXPECT_EQ(darkPixelsAcross(stage, middle, 4.0f, 70.0f), 0);
    EXPECT_EQ(darkPixelsAcross(stage, middle, 305.0f, 371.0f), 0);
    bool labelled = false;
    for (engine::Node* child : ads.getBannerNode()->getChildren()) {
        if (auto* label = dynamic_cast<engine::Label*>(child)) {
            labelled = label->getString() == "Ad placeholder";
        }
    }
    EXPECT_TRUE(labelled);
}
