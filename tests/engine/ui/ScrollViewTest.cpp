/*
 * Checks a 200 x 100 view onto a 200 x 400 content: the bounds of its offset, an animated scroll
 * and drags. The fixture puts the view into a headless engine with one pixel to a point, so screen
 * points and pixels read back agree. The offset is the position of the content's container: y 0
 * shows the bottom of the content and y -300 its top. Animations and touches take effect as step()
 * runs frames.
 */
#include "engine/ui/ScrollView.h"

#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ScrollViewDelegate.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class CountingDelegate : public ScrollViewDelegate {
public:
    int scrolls = 0;
    void scrollViewDidScroll(ScrollView*) override { ++scrolls; }
};

class ScrollViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        Scene* scene = Scene::create();
        m_engine.run(scene);
        m_view = ScrollView::create(Size(200.0f, 100.0f));
        m_view->setDelegate(&m_delegate);
        // The view covers x 60 to 260 and y 190 to 290 on the screen, which is where the tests
        // touch it and read pixels.
        m_view->setPosition(Vec2(60.0f, 190.0f));
        // Two bands in a 200 x 400 content: one at its top, one at its bottom.
        m_top = LayerColor::create(Color4B(0, 200, 0, 255), 200.0f, 50.0f);
        m_top->setPosition(Vec2(0.0f, 350.0f));
        m_bottom = LayerColor::create(Color4B(0, 0, 200, 255), 200.0f, 50.0f);
        m_view->addChild(m_top);
        m_view->addChild(m_bottom);
        m_view->setContentSize(Size(200.0f, 400.0f));
        scene->addChild(m_view);
        m_engine.step();
    }

    testsupport::HeadlessEngine m_engine{Size(320.0f, 480.0f), Size(320.0f, 480.0f)};
    CountingDelegate m_delegate;
    ScrollView* m_view = nullptr;
    Node* m_top = nullptr;
    Node* m_bottom = nullptr;
};

TEST_F(ScrollViewTest, ChildrenGoIntoTheContainerAndTheOffsetStaysInBounds) {
    EXPECT_EQ(m_top->getParent(), m_view->getContainer());
    EXPECT_FLOAT_EQ(m_view->getContentSize().height, 400.0f);
    EXPECT_EQ(m_view->minContainerOffset(), Vec2(0.0f, -300.0f));
    EXPECT_EQ(m_view->maxContainerOffset(), Vec2(0.0f, 0.0f));

    // The first offset is within bounds, the second is above the maximum, and the third is outside
    // on both axes: x goes back to 0 because the content is no wider than the view, y to 100 - 400
    // = -300.
    const Vec2 asked[] = {Vec2(0.0f, -150.0f), Vec2(0.0f, 80.0f), Vec2(-40.0f, -900.0f)};
    const Vec2 got[] = {Vec2(0.0f, -150.0f), Vec2(0.0f, 0.0f), Vec2(0.0f, -300.0f)};
    for (size_t i = 0; i < std::size(asked); ++i) {
        m_view->setContentOffset(asked[i]);
        EXPECT_EQ(m_view->getContentOffset(), got[i]) << i;
    }
}

TEST_F(ScrollViewTest, AnimatedOffsetGlidesThereAndTellsTheDelegate) {
    m_view->setContentOffset(Vec2(0.0f, 0.0f));
    EXPECT_TRUE(m_view->isNodeVisible(m_bottom));
    EXPECT_FALSE(m_view->isNodeVisible(m_top));
    EXPECT_EQ(m_engine.pixelAt(Vec2(160.0f, 210.0f)).b, 200) << "the bottom band is drawn";

    // Forgets the calls made so far, so that the count below belongs to the animation alone.
    m_delegate.scrolls = 0;
    m_view->setContentOffset(Vec2(0.0f, -300.0f), true);
    m_engine.step(3);
    EXPECT_TRUE(m_view->isScrolling());
    EXPECT_GT(m_view->getContentOffset().y, -300.0f) << "still on the way";
    m_engine.step(30);
    EXPECT_FALSE(m_view->isScrolling());
    EXPECT_EQ(m_view->getContentOffset(), Vec2(0.0f, -300.0f));
    EXPECT_GE(m_delegate.scrolls, 5) << "told on every step";
    EXPECT_TRUE(m_view->isNodeVisible(m_top));
    EXPECT_FALSE(m_view->isNodeVisible(m_bottom));
    EXPECT_EQ(m_engine.pixelAt(Vec2(160.0f, 270.0f)).g, 200) << "the top band is drawn";
}

TEST_F(ScrollViewTest, TouchDisabledViewIgnoresDrags) {
    // Half-way between the bounds, so an offset that stays put cannot be the work of clamping.
    m_view->setContentOffset(Vec2(0.0f, -150.0f));
    m_view->setTouchEnabled(false);
    m_engine.touchBegan(Vec2(160.0f, 240.0f));
    m_engine.step();
    m_engine.touchMoved(Vec2(160.0f, 280.0f));
    m_engine.step();
    m_engine.touchEnded(Vec2(160.0f, 280.0f));
    m_engine.step(10);
    EXPECT_EQ(m_view->getContentOffset(), Vec2(0.0f, -150.0f));

    m_view->setTouchEnabled(true);
    m_engine.touchBegan(Vec2(160.0f, 240.0f));
    m_engine.step();
    m_engine.touchMoved(Vec2(160.0f, 280.0f));
    m_engine.step();
    // The finger went up by 40, so -150 becomes -110. It is read before the finger lifts, so no
    // glide after the release can alter it.
    EXPECT_EQ(m_view->getContentOffset(), Vec2(0.0f, -110.0f)) << "content follows the finger";
    m_engine.touchEnded(Vec2(160.0f, 280.0f));
    m_engine.step();
}

}  // namespace
