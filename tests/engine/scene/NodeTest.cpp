/*
 * Checks how nodes order their children, run and hold actions, pass enter and exit down the tree,
 * map coordinates, cascade colour and refuse bad children. engine.step() moves time on by 1/60
 * second a step, so a MoveBy of 60 points in 1 second covers 30 points in 30 steps. A node that
 * must outlive its removal from its parent is retained by the test and released at the end.
 */
#include "engine/action/MoveBy.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "support/AssertRecorder.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

class Nodes : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        engine.run(scene);
    }

    testsupport::HeadlessEngine engine{{360.0f, 640.0f}, {360.0f, 640.0f}};
    Scene* scene = nullptr;
};

std::vector<int> tagsOf(const Node* parent) {
    std::vector<int> tags;
    for (const Node* child : parent->getChildren()) {
        tags.push_back(child->getTag());
    }
    return tags;
}

TEST_F(Nodes, ChildrenDrawByZOrderThenByArrival) {
    // The tags group by z-order as 3 (at -1), then 1 and 4 (at 0), then 0 and 2 (at 3), in order
    // of arrival within a group.
    const int zOrders[] = {3, 0, 3, -1, 0};
    for (int i = 0; i < 5; ++i) {
        scene->addChild(Node::create(), zOrders[i], i);
    }
    EXPECT_EQ(tagsOf(scene), (std::vector<int>{3, 1, 4, 0, 2}));
    // Reordering counts as a new arrival: tag 0 goes after 1 and 4 at z-order 0, so the list reads
    // the same as before. Tag 1 then joins z-order 3 after tag 2.
    scene->reorderChild(scene->getChildByTag(0), 0);
    EXPECT_EQ(tagsOf(scene), (std::vector<int>{3, 1, 4, 0, 2}));
    scene->reorderChild(scene->getChildByTag(1), 3);
    EXPECT_EQ(tagsOf(scene), (std::vector<int>{3, 4, 0, 2, 1}));
    EXPECT_EQ(scene->getChildByTag(4)->getParent(), scene);
    EXPECT_EQ(scene->getChildByTag(42), nullptr);
}

TEST_F(Nodes, CleanupStopsActionsWhileAPlainRemovalOnlyPausesThem) {
    Node* kept = Node::create();
    Node* cleaned = Node::create();
    for (Node* node : {kept, cleaned}) {
        scene->addChild(node);
        node->retain();
        node->runAction(MoveBy::create(1.0f, Vec2(60.0f, 0.0f)));
    }
    engine.step(30);
    kept->removeFromParentAndCleanup(false);
    cleaned->removeFromParentAndCleanup(true);
    EXPECT_EQ(kept->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(cleaned->getNumberOfRunningActions(), 0u);
    engine.step(30);
    EXPECT_NEAR(kept->getPositionX(), 30.0f, 1e-3f) << "moved while off the stage";
    // Back on the stage, the paused action goes on from where it stopped: 30 points before the
    // removal, none while away, 30 more now. The cleaned node has lost its action and stays at 30.
    scene->addChild(kept);
    engine.step(30);
    EXPECT_NEAR(kept->getPositionX(), 60.0f, 1e-3f);
    EXPECT_NEAR(cleaned->getPositionX(), 30.0f, 1e-3f);
    kept->release();
    cleaned->release();
}

TEST_F(Nodes, ActionsAreHeldOffTheStageAndWhilePaused) {
    Node* node = Node::create();
    node->retain();
    EXPECT_FALSE(node->areActionsPaused()) << "no actions, nothing held";
    node->runAction(MoveBy::create(1.0f, Vec2(60.0f, 0.0f)));
    EXPECT_TRUE(node->areActionsPaused()) << "not yet on the stage";
    scene->addChild(node);
    EXPECT_FALSE(node->areActionsPaused());
    node->pause();
    EXPECT_TRUE(node->areActionsPaused());
    node->resume();
    EXPECT_FALSE(node->areActionsPaused());
    // Cleanup is off so that the action survives; with none left the answer would be false, as at
    // the start.
    node->removeFromParentAndCleanup(false);
    EXPECT_TRUE(node->areActionsPaused());
    node->release();
}

TEST_F(Nodes, EnterAndExitReachEveryDescendant) {
    std::vector<std::string> events;
    struct Probe : Node {
        std::vector<std::string>* events = nullptr;
        std::string name;
        void onEnter() override {
            Node::onEnter();
            events->push_back(name + " enter");
        }
        void onExit() override {
            Node::onExit();
            events->push_back(name + " exit");
        }
    };
    auto make = [&events](const std::string& name) {
        auto* probe = new Probe();
        probe->init();
        // Set before the probe can enter, as onEnter writes through it. The vector is local to the
        // test, so the probes have to leave the stage before the test body ends.
        probe->events = &events;
        probe->name = name;
        probe->autorelease();
        return probe;
    };
    Probe* parent = make("parent");
    parent->addChild(make("child"));
    scene->addChild(parent);
    EXPECT_TRUE(parent->getChildren()[0]->isRunning());
    parent->removeFromParent();
    // Each override calls the base first, which reaches the children before it returns.
    EXPECT_EQ(events, (std::vector<std::string>{"child enter", "parent enter", "child exit",
                                                "parent exit"}));
}

TEST_F(Nodes, TransformsFollowPositionAnchorAndScale) {
    Node* parent = Node::create();
    parent->setContentSize(Size(100.0f, 50.0f));
    parent->setAnchorPoint(Vec2(0.5f, 0.5f));
    parent->setPosition(200.0f, 100.0f);
    parent->setScale(2.0f);
    Node* child = Node::create();
    child->setPosition(10.0f, 5.0f);
    parent->addChild(child);
    scene->addChild(parent);

    // Size 100 × 50 at scale 2 gives 200 × 100, and the middle anchor puts the origin half of that
    // before (200, 100), at (100, 50). The child's offset doubles too: 100 + 2 × 10 = 120 and 50 +
    // 2 × 5 = 60. Going back, the centre is half the unscaled size.
    EXPECT_EQ(parent->getBoundingBox(), Rect(100.0f, 50.0f, 200.0f, 100.0f));
    EXPECT_EQ(child->convertToWorldSpace(Vec2::ZERO), Vec2(120.0f, 60.0f));
    EXPECT_EQ(parent->convertToNodeSpace(Vec2(200.0f, 100.0f)), Vec2(50.0f, 25.0f));
    parent->setPositionX(0.0f);
    EXPECT_EQ(parent->getPosition(), Vec2(0.0f, 100.0f));
}

TEST_F(Nodes, ColourAndOpacityCascadeToChildren) {
    Layer* layer = Layer::create();
    Node* child = Node::create();
    layer->addChild(child);
    layer->setColor(Color3B(128, 255, 0));
    layer->setOpacity(128);
    child->setColor(Color3B(255, 128, 255));
    child->setOpacity(255);
    // A displayed channel is the child's value times the layer's over 255: 255 with 128 gives 128,
    // 128 with 255 gives 128, and 255 with 0 gives 0. The child's own colour stays as set.
    EXPECT_EQ(child->getDisplayedColor(), Color3B(128, 128, 0));
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(child->getColor(), Color3B(255, 128, 255));
}

TEST_F(Nodes, AChildWithAParentOrItselfIsRefused) {
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    scene->addChild(a);
    // Has to exist before the bad calls, whose messages it collects in order. The checks at the
    // end show that a refusal changes neither parents nor child counts.
    testsupport::AssertRecorder asserts;
    b->addChild(a);
    c->addChild(c);
    b->addChild(nullptr, 0, 0);
    EXPECT_EQ(asserts.messages(),
              testsupport::AssertRecorder::whereChecked({
                  "Node::addChild: the child already has a parent; remove it from there first",
                  "Node::addChild: a node cannot be its own child",
                  "Node::addChild: the child is null; pass a node to add",
              }));
    EXPECT_EQ(a->getParent(), scene);
    EXPECT_EQ(c->getParent(), nullptr);
    EXPECT_EQ(b->getChildrenCount(), 0u);
    EXPECT_EQ(c->getChildrenCount(), 0u);
}

}  // namespace
