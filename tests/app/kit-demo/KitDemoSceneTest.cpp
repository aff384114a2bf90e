#include "KitDemoScene.h"

#include "engine/director/Director.h"
#include "engine/scene/MenuItem.h"
#include "screens/PopupLayer.h"
#include "screens/TableView.h"
#include "support/HeadlessEngine.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// The demo as a person would use it: a table, a popup from the button and from an avatar.
TEST(KitDemoScene, ShowsTheTableAndOpensAndClosesPopups) {
    const char* sourceDir = std::getenv("BRIMBLE_SOURCE_DIR");
    ASSERT_NE(sourceDir, nullptr) << "run through ctest, which sets BRIMBLE_SOURCE_DIR";
    testsupport::TempDir dir;
    testsupport::HeadlessEngine::Options options;
    options.frame = {375.0f, 667.0f};
    options.design = {375.0f, 667.0f};
    options.contentScaleFactor = 3.4063f;  // what the launch picks for this design size
    options.resourceRoot = std::string(sourceDir) + "/assets";
    options.writablePath = dir.path();
    testsupport::HeadlessEngine engine(options);

    // Only the frame of the screenshot is drawn; the rest only steps.
    engine.director()->setDrawingEnabled(false);
    KitDemoScene* scene = KitDemoScene::create();
    ASSERT_NE(scene, nullptr);
    engine.run(scene);
    engine.step(10);

    gameview::ext::TableView* table = scene->getTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->getNumberOfRows(), KitDemoScene::kRowCount);
    EXPECT_FALSE(table->getCellsInUse().empty());
    EXPECT_LT(table->getCellsInUse().size(), 20u) << "rows are built only while in view";

    engine::MenuItem* button = scene->getPopupButton();
    ASSERT_NE(button, nullptr);
    const engine::Size size = button->getContentSize();
    engine.tap(button->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f}));
    engine.step(10);
    ASSERT_NE(scene->getOpenPopup(), nullptr);
    engine.director()->setDrawingEnabled(true);
    engine.step();
    EXPECT_TRUE(engine.screenshot(dir.file("demo-popup.png")));
    engine.director()->setDrawingEnabled(false);
    engine.tap({4.0f, 4.0f});
    engine.step(10);
    EXPECT_EQ(scene->getOpenPopup(), nullptr);

    // The first avatar sits a quarter of the way across, 100 points below the top.
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    engine.tap({visible.width * 0.25f, visible.height - 100.0f});
    engine.step(10);
    EXPECT_NE(scene->getOpenPopup(), nullptr);
}

}  // namespace
