/*
 * Shows short notices in a headless engine and checks them by the pixels on the stage, the log and
 * the pointer to the current notice. A test starts a stage, runs a light scene on it, shows a
 * notice and then lets time pass, in seconds with `advance` or in frames with `step`. The current
 * notice is state shared by the whole program: a new notice replaces it, and its time running out
 * or a dismissal clears it.
 */
#include "engine/ui/Toast.h"

#include "engine/director/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "support/HeadlessEngine.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Toast;
using engine::ToastStyle;
using engine::Vec2;

ToastStyle style() {
    ToastStyle s;
    s.fontFile = testsupport::HeadlessEngine::projectFontPath();
    return s;
}

// A scene of one light colour, so the notice's dark band stands out.
engine::Scene* lightScene() {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::LayerColor::create(engine::Color4B(240, 240, 200, 255)));
    return scene;
}

// Blue is left out because the scene's own blue is exactly 200 and would fail the same test.
bool isLight(const engine::Color4B& c) {
    return c.r > 200 && c.g > 200;
}

// The middle of the notice's band, in design points.
Vec2 bandMiddle(const Toast* toast) {
    // Only the height is halved. Across, the point lies 2% in from the left edge, so that the
    // band's own colour is read and not a letter's.
    const engine::Size band = toast->getBandSize();
    return toast->getPosition() + Vec2(band.width * 0.02f, band.height / 2.0f);
}

TEST(Toast, ShowsOverTheSceneNearTheBottomThenFadesAndGoes) {
    testsupport::HeadlessEngine stage;
    stage.run(lightScene());
    testsupport::LogCapture log;
    Toast* toast = Toast::show("Score card saved", style());
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(Toast::getCurrent(), toast);
    EXPECT_EQ(log.countContaining({"notice: Score card saved"}), 1u);
    stage.step(1);
    // Kept as a value, because the last check reads this point after the notice is gone and
    // `toast` may no longer be used.
    const Vec2 middle = bandMiddle(toast);
    EXPECT_LT(middle.y, 667.0f * 0.2f) << "in the lowest part of the screen";
    EXPECT_FALSE(isLight(stage.pixelAt(middle))) << "the dark band over the scene";
    EXPECT_TRUE(isLight(stage.pixelAt(Vec2(187.5f, 400.0f)))) << "the rest of the scene shows";

    stage.advance(2.5f);
    EXPECT_EQ(Toast::getCurrent(), toast) << "still shown after 2.5 s";
    // Now about 3.25 s in, during the fade; the next half second passes the 3.5 s at which it is
    // gone.
    stage.advance(0.75f);
    ASSERT_EQ(Toast::getCurrent(), toast) << "fading";
    EXPECT_LT(toast->getOpacity(), 255);
    stage.advance(0.5f);
    EXPECT_EQ(Toast::getCurrent(), nullptr) << "gone after 3.5 s";
    stage.step(1);
    EXPECT_TRUE(isLight(stage.pixelAt(middle)));
}

TEST(Toast, OneAtATimeAndKeptAcrossSceneChanges) {
    testsupport::HeadlessEngine stage;
    stage.run(lightScene());
    Toast* first = Toast::show("first", style());
    ASSERT_NE(first, nullptr);
    stage.advance(2.0f);
    // Keeps the replaced notice alive so that it can still be asked whether it runs; the release
    // below pairs with it.
    first->retain();
    Toast* second = Toast::show("second", style());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Toast::getCurrent(), second);
    EXPECT_FALSE(first->isRunning()) << "the first one left when the second came";
    first->release();

    stage.run(lightScene());  // a new scene takes over
    stage.advance(2.0f);
    EXPECT_EQ(Toast::getCurrent(), second) << "a scene change keeps the notice, for its full time";
    // 2.0 + 1.6 = 3.6 s in all, just past the full time, so the scene change neither restarted nor
    // cut short the count.
    stage.advance(1.6f);
    EXPECT_EQ(Toast::getCurrent(), nullptr);

    Toast::show("third", style());
    // Takes effect at once, with no fade to wait for.
    Toast::dismiss();
    EXPECT_EQ(Toast::getCurrent(), nullptr);
}

// The letters follow the visible width: a notice takes the same part of a small phone's
// screen as of a tablet's, and a long one wraps inside the screen.
TEST(Toast, ReadsAlikeOnEveryScreenAndWrapsALongText) {
    const struct {
        engine::Size frame;
        engine::Size design;
    } screens[] = {
        {{320, 480}, {320, 480}}, {{750, 1334}, {375, 667}}, {{1536, 2048}, {768, 1024}}};
    for (const auto& screen : screens) {
        testsupport::HeadlessEngine stage(screen.frame, screen.design);
        stage.run(lightScene());
        const float width = stage.director()->getVisibleSize().width;
        Toast* toast = Toast::show("Saved", style());
        ASSERT_NE(toast, nullptr);
        engine::Label* label = engine::findChildOfType<engine::Label>(toast);
        ASSERT_NE(label, nullptr);
        // The size is 4.2% of the visible width: 13.44 points on the 320 wide design, 15.75 on 375
        // and 32.256 on 768.
        EXPECT_FLOAT_EQ(label->getFontSize() / width, 0.042f) << width;

        Toast* longer = Toast::show(
            "Could not open the browser: there is no program here that opens web pages", style());
        ASSERT_NE(longer, nullptr);
        EXPECT_LE(longer->getBandSize().width, width) << width;
        EXPECT_GE(longer->getPositionX(), 0.0f);
        EXPECT_GT(longer->getBandSize().height, toast->getBandSize().height * 1.5f)
            << "wrapped to more than one line at " << width;
    }
}

// A font that cannot be loaded gives null and leaves no current notice, so callers must expect
// null; the message still reaches the log.
TEST(Toast, WithoutAFontItIsOnlyLogged) {
    testsupport::HeadlessEngine stage;
    stage.run(lightScene());
    testsupport::LogCapture log;
    ToastStyle broken = style();
    broken.fontFile = "no-such-font.ttf";
    EXPECT_EQ(Toast::show("lost?", broken), nullptr);
    EXPECT_EQ(Toast::getCurrent(), nullptr);
    EXPECT_EQ(log.countContaining({"notice: lost?"}), 1u) << "the text is still told";
}

}  // namespace
