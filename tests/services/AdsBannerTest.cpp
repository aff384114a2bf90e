#include "engine/plugin/AdsAdmob.h"
#include "engine/plugin/PluginManager.h"

#include "support/HeadlessEngine.h"

#include "engine/director/Director.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

using engine::Size;
using engine::Vec2;
using engine::plugin::AdsAdmob;

TEST(AdsBanner, SitsAtTheAskedPlaceOfTheVisibleArea) {
    const Vec2 origin(10.0f, 20.0f);
    const Size visible(375.0f, 667.0f);
    const Size banner(320.0f, 50.0f);
    const struct {
        int position;
        Vec2 expected;
    } cases[] = {
        {engine::plugin::kPosCenter, {37.5f, 328.5f}},   {engine::plugin::kPosTop, {37.5f, 637.0f}},
        {engine::plugin::kPosTopLeft, {10.0f, 637.0f}},  {engine::plugin::kPosTopRight, {65.0f, 637.0f}},
        {engine::plugin::kPosBottom, {37.5f, 20.0f}},    {engine::plugin::kPosBottomLeft, {10.0f, 20.0f}},
        {engine::plugin::kPosBottomRight, {65.0f, 20.0f}}, {99, {37.5f, 20.0f}},
    };
    for (const auto& c : cases) {
        const Vec2 at = AdsAdmob::bannerOrigin(c.position, origin, visible, banner);
        EXPECT_FLOAT_EQ(at.x, c.expected.x) << c.position;
        EXPECT_FLOAT_EQ(at.y, c.expected.y) << c.position;
    }
    const Size narrow = AdsAdmob::bannerSize(Size(300.0f, 40.0f));
    EXPECT_FLOAT_EQ(narrow.width, 300.0f);
    EXPECT_FLOAT_EQ(narrow.height, 40.0f);
}

TEST(AdsBanner, IsDrawnOverTheRunningSceneAndFollowsSceneChanges) {
    testsupport::HeadlessEngine stage;
    engine::Scene* scene = engine::Scene::create();
    stage.run(scene);
    AdsAdmob ads;
    ads.showAds({}, engine::plugin::kPosBottom);
    EXPECT_EQ(ads.getBannerNode(), nullptr);  // drawn when the answer arrives
    stage.advance(1.0f / 60.0f);
    ASSERT_NE(ads.getBannerNode(), nullptr);
    EXPECT_EQ(ads.getBannerNode()->getParent(), scene);
    EXPECT_FLOAT_EQ(ads.getBannerNode()->getPositionX(), (375.0f - 320.0f) / 2.0f);
    EXPECT_FLOAT_EQ(ads.getBannerNode()->getPositionY(), 0.0f);

    engine::Scene* next = engine::Scene::create();
    stage.director()->replaceScene(next);
    stage.advance(2.0f / 60.0f);
    EXPECT_EQ(ads.getBannerNode()->getParent(), next);

    ads.hideAds({});
    EXPECT_EQ(ads.getBannerNode(), nullptr);
    EXPECT_TRUE(next->getChildren().empty());
}

TEST(AdsBanner, AnErrorAnswerDrawsNothing) {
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
