// What the egg and the nests do from inside their own action steps: stop every action of
// their node, start new ones on other nodes, replace the scene, remove their node. None of
// it may use a freed action or node (AddressSanitizer watches), and no other target may
// get a step skipped or doubled.

#include "engine/action/ActionManager.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/MoveBy.h"
#include "engine/action/MoveTo.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/Sequence.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

using namespace engine;

namespace {

/// A node whose two-coordinate setter runs a hook after moving, the way the egg tests its
/// landing line; it counts its own destruction.
class HookedNode : public Node {
public:
    static HookedNode* create(int* destroyed = nullptr) {
        auto* node = new HookedNode();
        node->init();
        node->m_destroyed = destroyed;
        node->autorelease();
        return node;
    }
    ~HookedNode() override {
        if (m_destroyed != nullptr) {
            ++*m_destroyed;
        }
    }
    void setPosition(float x, float y) override {
        Node::setPosition(x, y);
        ++setterCalls;
        if (onMoved) {
            onMoved(x, y);
        }
    }
    using Node::setPosition;

    std::function<void(float, float)> onMoved;
    int setterCalls = 0;

private:
    int* m_destroyed = nullptr;
};

class ActionStepping : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        engine.run(scene);
    }

    HookedNode* addNode(float x, float y, int* destroyed = nullptr) {
        HookedNode* node = HookedNode::create(destroyed);
        node->setPosition(x, y);
        node->setterCalls = 0;
        scene->addChild(node);
        return node;
    }

    testsupport::HeadlessEngine engine{{360.0f, 640.0f}, {360.0f, 640.0f}};
    Scene* scene = nullptr;
};

TEST_F(ActionStepping, SetterThatStopsAllActionsEndsTheMoveThereAndSparesTheNeighbours) {
    // Targets are stepped in the order they got their first action: one before, one after.
    HookedNode* before = addNode(0.0f, 600.0f);
    HookedNode* egg = addNode(100.0f, 600.0f);
    HookedNode* after = addNode(200.0f, 600.0f);
    before->runAction(MoveBy::create(2.0f, Vec2(0.0f, -600.0f)));
    egg->runAction(MoveTo::create(1.0f, Vec2(100.0f, 0.0f)));
    egg->runAction(MoveBy::create(1.0f, Vec2(60.0f, 0.0f)));  // dropped with the fall
    after->runAction(MoveBy::create(2.0f, Vec2(0.0f, -600.0f)));
    bool stopped = false;
    egg->onMoved = [&](float, float y) {
        if (!stopped && y <= 305.0f) {
            stopped = true;
            egg->stopAllActions();
        }
    };

    engine.step(45);

    // 600 points a second, 10 a frame: the line at 305 is crossed on frame 30, at 300.
    EXPECT_TRUE(stopped);
    EXPECT_NEAR(egg->getPositionY(), 300.0f, 1e-3f);
    EXPECT_EQ(egg->getNumberOfRunningActions(), 0u);
    const int callsAtStop = egg->setterCalls;
    engine.step(30);
    EXPECT_EQ(egg->setterCalls, callsAtStop) << "a stopped action stepped again";
    // 75 frames at 300 points a second, for both neighbours alike.
    EXPECT_NEAR(before->getPositionY(), 600.0f - 375.0f, 1e-3f);
    EXPECT_NEAR(after->getPositionY(), 600.0f - 375.0f, 1e-3f);
}

TEST_F(ActionStepping, ActionsStartedFromAStepBeginTogetherOnEveryTarget) {
    // The landing: the egg's setter stops the egg and makes every nest stop its slide and
    // start a scroll. Nests stepped before and after the egg must scroll in lockstep.
    HookedNode* lowerNest = addNode(50.0f, 100.0f);
    HookedNode* egg = addNode(100.0f, 500.0f);
    HookedNode* upperNest = addNode(150.0f, 300.0f);
    auto slide = [] {
        return RepeatForever::create(Sequence::create(MoveBy::create(0.5f, Vec2(100.0f, 0.0f)),
                                                      MoveBy::create(0.5f, Vec2(-100.0f, 0.0f)),
                                                      nullptr));
    };
    // Stepping order: the lower nest, the egg, the upper nest.
    lowerNest->runAction(slide());
    egg->runAction(MoveTo::create(2.0f, Vec2(100.0f, 0.0f)));
    upperNest->runAction(slide());
    float lowerAtLanding = 0.0f;
    float upperAtLanding = 0.0f;
    int landings = 0;
    egg->onMoved = [&](float, float y) {
        if (landings == 0 && y <= 350.0f) {
            ++landings;
            egg->stopAllActions();
            lowerAtLanding = lowerNest->getPositionY();
            upperAtLanding = upperNest->getPositionY();
            for (HookedNode* nest : {lowerNest, upperNest}) {
                nest->stopAllActions();
                nest->runAction(MoveBy::create(1.0f, Vec2(0.0f, -60.0f)));
            }
        }
    };

    engine.step(40);
    ASSERT_EQ(landings, 1);
    for (int frame = 0; frame < 70; ++frame) {
        const float lowerDrop = lowerAtLanding - lowerNest->getPositionY();
        const float upperDrop = upperAtLanding - upperNest->getPositionY();
        ASSERT_NEAR(lowerDrop, upperDrop, 1e-3f) << "frame " << frame << " after the landing";
        engine.step();
    }
    EXPECT_NEAR(lowerNest->getPositionY(), lowerAtLanding - 60.0f, 1e-3f);
    EXPECT_NEAR(upperNest->getPositionY(), upperAtLanding - 60.0f, 1e-3f);
    EXPECT_EQ(lowerNest->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionStepping, CallBackThatReplacesTheSceneFreesTheOldSceneOnTheNextFrame) {
    int destroyed = 0;
    HookedNode* node = addNode(0.0f, 0.0f, &destroyed);
    Scene* next = nullptr;
    bool laterStepRan = false;
    node->runAction(Sequence::create(DelayTime::create(0.09f), CallFunc::create([&next] {
                                         next = Scene::create();
                                         Director::getInstance()->replaceScene(next);
                                     }),
                                     MoveBy::create(1.0f, Vec2(100.0f, 0.0f)),
                                     CallFunc::create([&laterStepRan] { laterStepRan = true; }),
                                     nullptr));

    engine.step(6);  // the call-back runs on frame 6
    EXPECT_EQ(Director::getInstance()->getRunningScene(), scene);
    EXPECT_EQ(destroyed, 0);
    engine.step();
    EXPECT_EQ(Director::getInstance()->getRunningScene(), next);
    EXPECT_EQ(destroyed, 1) << "the old scene's node outlived its scene";
    engine.step(90);
    EXPECT_FALSE(laterStepRan);
}

struct RemovalCase {
    const char* name;
    bool cleanup;
};

void PrintTo(const RemovalCase& c, std::ostream* os) {
    *os << c.name;
}

class SequenceRemovingItsNode : public ActionStepping,
                                public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(SequenceRemovingItsNode, StopsWhereTheNodeWentAndFreesIt) {
    int destroyed = 0;
    HookedNode* node = addNode(0.0f, 0.0f, &destroyed);
    HookedNode* neighbour = addNode(0.0f, 0.0f);
    bool afterRemoval = false;
    const bool cleanup = GetParam().cleanup;
    node->runAction(Sequence::create(
        MoveBy::create(0.09f, Vec2(60.0f, 0.0f)),
        CallFunc::create([node, cleanup] { node->removeFromParentAndCleanup(cleanup); }),
        CallFunc::create([&afterRemoval] { afterRemoval = true; }),
        MoveBy::create(0.1f, Vec2(60.0f, 0.0f)), nullptr));
    neighbour->runAction(MoveBy::create(1.0f, Vec2(60.0f, 0.0f)));

    engine.step(6);
    EXPECT_EQ(destroyed, 1) << "the scene graph held the only reference";
    EXPECT_FALSE(afterRemoval) << "the sequence went on after its node was removed";
    engine.step(54);
    EXPECT_NEAR(neighbour->getPositionX(), 60.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cases, SequenceRemovingItsNode,
                         ::testing::Values(RemovalCase{"WithCleanup", true},
                                           RemovalCase{"WithoutCleanup", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActionStepping, AStepMayFreeANodeSteppedEarlierOrLaterInTheSamePass) {
    int destroyed = 0;
    HookedNode* earlier = addNode(0.0f, 0.0f, &destroyed);
    HookedNode* remover = addNode(0.0f, 0.0f);
    HookedNode* later = addNode(0.0f, 0.0f, &destroyed);
    earlier->runAction(RepeatForever::create(MoveBy::create(0.1f, Vec2(1.0f, 0.0f))));
    remover->runAction(Sequence::create(DelayTime::create(0.05f), CallFunc::create([=] {
                                            earlier->removeFromParent();
                                            later->removeFromParent();
                                        }),
                                        nullptr));
    later->runAction(RepeatForever::create(MoveBy::create(0.1f, Vec2(1.0f, 0.0f))));

    engine.step(10);
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(Director::getInstance()->getActionManager()->getNumberOfRunningActions(), 0u);
}

}  // namespace
