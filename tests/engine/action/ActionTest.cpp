/*
 * Runs timed actions on a node in a scene on stage, steps a headless engine by whole frames of
 * 1/60 s, and checks where the node is after each stretch. A node that logs its position calls
 * shows how often a move acted, not just where it ended. The scene tests share a fixture that puts
 * this node at (10, 20) with an empty log, so the expected numbers start from there. The last
 * tests need no scene: they check which groups can be built, cloned or reversed.
 */
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FadeIn.h"
#include "engine/action/FadeOut.h"
#include "engine/action/FadeTo.h"
#include "engine/action/MoveBy.h"
#include "engine/action/MoveTo.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/action/Spawn.h"
#include "engine/scene/Scene.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

using namespace engine;

namespace {

/// Records every call of the two-coordinate setter.
class RecordingNode : public Node {
public:
    // The node is autoreleased, so something must retain it before a frame drains the pool: the
    // scene does so through addChild, and a node kept off stage needs its own retain().
    static RecordingNode* create() {
        auto* node = new RecordingNode();
        node->init();
        node->autorelease();
        return node;
    }
    // Moves the node first and logs afterwards, so a logged call has already taken effect.
    // Overriding one overload hides the others of that name, which is why the base's are brought
    // back by the using-declaration below.
    void setPosition(float x, float y) override {
        Node::setPosition(x, y);
        calls.emplace_back(x, y);
    }
    using Node::setPosition;

    std::vector<Vec2> calls;
};

class Actions : public ::testing::Test {
protected:
    // The scene runs before the node is added, so actions start at once. Placing the node goes
    // through the recording setter too; without the clear() that call would be counted as a step
    // of the first action.
    void SetUp() override {
        scene = Scene::create();
        engine.run(scene);
        node = RecordingNode::create();
        scene->addChild(node);
        node->setPosition(10.0f, 20.0f);
        node->calls.clear();
    }

    testsupport::HeadlessEngine engine{{360.0f, 640.0f}, {360.0f, 640.0f}};
    Scene* scene = nullptr;
    RecordingNode* node = nullptr;
};

// `argument` is what the factory gets: a displacement when `relative` is true, otherwise a target.
// `end` is absolute in both cases, so from (10, 20) a displacement of (60, -60) has to end at (70,
// -40).
struct MoveCase {
    const char* name;
    bool relative;
    Vec2 argument;
    Vec2 end;
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const MoveCase& c, std::ostream* os) {
    *os << c.name;
}

class MoveThroughSetter : public Actions, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveThroughSetter, EveryStepCallsTheOverriddenSetterAndEndsExactly) {
    const MoveCase& c = GetParam();
    const float duration = 0.5f;
    // The casts give both arms of the conditional the same pointer type.
    node->runAction(c.relative ? static_cast<Action*>(MoveBy::create(duration, c.argument))
                               : static_cast<Action*>(MoveTo::create(duration, c.argument)));
    // Ten frames more than the move needs: a setter call after its end would push the count above
    // 30.
    engine.step(40);

    // 30 frames of 1/60 s, one setter call each, evenly spaced, the last exactly at the end.
    ASSERT_EQ(node->calls.size(), 30u);
    const Vec2 start(10.0f, 20.0f);
    // Leaves out the last call, which is compared exactly below. For i = 14, t is 15/30, so
    // halfway the node should be at (40, -10).
    for (size_t i = 0; i + 1 < node->calls.size(); ++i) {
        const float t = static_cast<float>(i + 1) / 30.0f;
        EXPECT_NEAR(node->calls[i].x, start.x + (c.end.x - start.x) * t, 1e-3f) << "step " << i;
        EXPECT_NEAR(node->calls[i].y, start.y + (c.end.y - start.y) * t, 1e-3f) << "step " << i;
    }
    EXPECT_EQ(node->calls.back(), c.end);
    EXPECT_EQ(node->getPosition(), c.end);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MoveThroughSetter,
    ::testing::Values(MoveCase{"MoveTo", false, {70.0f, -40.0f}, {70.0f, -40.0f}},
                      MoveCase{"MoveBy", true, {60.0f, -60.0f}, {70.0f, -40.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Actions, ZeroLengthMoveToEndsOnItsFirstStep) {
    // A nest already at the edge it is sent to: the leg's length, and so its duration, is 0.
    int turned = 0;
    // All three parts meet in one frame: the empty leg uses none of its 1/60 s, the call-back
    // runs, and the second leg gets the whole frame. At 60 points a second that is one point, from
    // x = 10 to 11.
    node->runAction(Sequence::create(MoveTo::create(0.0f, Vec2(10.0f, 20.0f)),
                                     CallFunc::create([&turned] { ++turned; }),
                                     MoveTo::create(1.0f, Vec2(70.0f, 20.0f)), nullptr));
    engine.step();
    EXPECT_EQ(turned, 1);
    ASSERT_EQ(node->calls.size(), 2u) << "the zero leg, then the first step of the next leg";
    EXPECT_EQ(node->calls[0], Vec2(10.0f, 20.0f));
    EXPECT_NEAR(node->calls[1].x, 11.0f, 1e-3f);
}

TEST_F(Actions, RepeatForeverCarriesTimePastEachRoundIntoTheNext) {
    // Legs of 0.11 s never end on a frame boundary; dropping the remainder would drift.
    auto* leg1 = MoveTo::create(0.11f, Vec2(120.0f, 20.0f));
    auto* leg2 = MoveTo::create(0.11f, Vec2(10.0f, 20.0f));
    node->runAction(RepeatForever::create(Sequence::create(leg1, leg2, nullptr)));
    // If the remainder were dropped, each leg would take 7 full frames (0.117 s). After 60 frames
    // the node would be 4 frames into its ninth leg, near x = 77 instead of 110.
    engine.step(60);
    // 1.0 s = 4 rounds of 0.22 s + 0.12 s: 0.01 s into the way back, 110 points per 0.11 s.
    EXPECT_NEAR(node->getPositionX(), 120.0f - 10.0f, 0.05f);
    // The repeated sequence and its legs are not counted separately; the node sees one action,
    // which is still running.
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(Actions, SpawnEndsEachPartAtItsOwnDurationAndScalesTheEggSquash) {
    // The egg's jump: squash, then rise while un-squashing, then a call-back at the apex.
    bool apex = false;
    node->runAction(
        Sequence::create(ScaleTo::create(0.25f, 1.0f, 0.75f),
                         Spawn::create(ScaleTo::create(0.25f, 1.0f),
                                       MoveTo::create(0.5f, Vec2(10.0f, 120.0f)), nullptr),
                         CallFunc::create([&apex] { apex = true; }), nullptr));
    engine.step(15);
    EXPECT_NEAR(node->getScaleY(), 0.75f, 1e-4f);
    // Now 0.25 s into the spawn: the scale part is finished, while the move is halfway from y = 20
    // to 120, at 70.
    engine.step(15);
    EXPECT_NEAR(node->getScaleY(), 1.0f, 1e-4f) << "the shorter part ends first";
    EXPECT_NEAR(node->getPositionY(), 70.0f, 0.01f);
    EXPECT_FALSE(apex);
    // Fifteen frames remain; the sixteenth leaves room for rounding in the summed frame times.
    engine.step(16);
    EXPECT_FLOAT_EQ(node->getPositionY(), 120.0f);
    EXPECT_TRUE(apex);
}

TEST_F(Actions, FadesChangeOpacityFromWhereItIs) {
    node->setOpacity(200);
    node->runAction(Sequence::create(FadeOut::create(0.5f), FadeTo::create(0.5f, 100),
                                     DelayTime::create(0.5f), FadeIn::create(0.5f), nullptr));
    // Half of the fade out, from 200 to 100. A fade that assumed full opacity at its start would
    // be near 128 here.
    engine.step(15);
    EXPECT_NEAR(node->getOpacity(), 100, 1);
    engine.step(15);
    EXPECT_EQ(node->getOpacity(), 0);
    engine.step(30);
    EXPECT_EQ(node->getOpacity(), 100);
    // These 30 frames are the delay, which must leave the opacity alone.
    engine.step(30);
    EXPECT_EQ(node->getOpacity(), 100);
    engine.step(30);
    EXPECT_EQ(node->getOpacity(), 255);
}

TEST_F(Actions, ActionsOfANodeOffTheStageWaitUntilItEnters) {
    RecordingNode* offStage = RecordingNode::create();
    // No parent holds this node yet, and the ten frames below would otherwise free it.
    offStage->retain();
    offStage->runAction(MoveBy::create(0.5f, Vec2(30.0f, 0.0f)));
    engine.step(10);
    EXPECT_TRUE(offStage->calls.empty());
    scene->addChild(offStage);
    engine.step(30);
    EXPECT_EQ(offStage->getPosition(), Vec2(30.0f, 0.0f));
    offStage->release();
}

TEST_F(Actions, AReversedSequenceRunsItsPartsBackwardsAndAClonePlaysTheSamePath) {
    // Right 30, then up 40; backwards that is down 40 first, then left 30.
    auto* path = Sequence::create(MoveBy::create(0.5f, Vec2(30.0f, 0.0f)),
                                  MoveBy::create(0.5f, Vec2(0.0f, 40.0f)), nullptr);
    ASSERT_NE(path, nullptr);
    path->retain();  // the frames below drain the autorelease pool
    Sequence* back = path->reverse();
    ASSERT_NE(back, nullptr);
    node->runAction(back);
    // The last part, reversed, runs first: y goes from 20 to -20 and x stays at 10.
    engine.step(30);
    EXPECT_NEAR(node->getPositionX(), 10.0f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), -20.0f, 1e-3f);
    engine.step(31);
    EXPECT_EQ(node->getPosition(), Vec2(-20.0f, -20.0f));

    // From (-20, -20) the forward path adds (30, 40) and returns to the start. The original itself
    // never runs, and it can be released here because the clone does not depend on it.
    node->runAction(path->clone());
    path->release();
    engine.step(61);
    EXPECT_EQ(node->getPosition(), Vec2(10.0f, 20.0f)) << "the clone has its own, fresh parts";
}

TEST_F(Actions, AReversedSpawnRunsEveryPartReversedSideBySide) {
    auto* both = Spawn::create(MoveBy::create(0.5f, Vec2(30.0f, 0.0f)),
                               MoveBy::create(1.0f, Vec2(0.0f, 40.0f)), nullptr);
    Spawn* back = both->reverse();
    ASSERT_NE(back, nullptr);
    // A spawn lasts as long as its longest part, and reversing keeps that.
    EXPECT_FLOAT_EQ(back->getDuration(), 1.0f);
    node->runAction(back);
    engine.step(61);
    EXPECT_EQ(node->getPosition(), Vec2(-20.0f, -20.0f));
}

TEST(ActionFactories, AGroupWithAPartThatCannotBeReversedHasNoReverse) {
    testsupport::HeadlessEngine engine;
    // An absolute move has no way back.
    auto* withMoveTo =
        Sequence::create(DelayTime::create(0.1f), MoveTo::create(0.1f, Vec2(1.0f, 1.0f)), nullptr);
    // One part without a reverse is enough to leave the whole group without one, although it can
    // still be cloned.
    EXPECT_EQ(withMoveTo->reverse(), nullptr);
    EXPECT_NE(withMoveTo->clone(), nullptr);
    auto* spawn = Spawn::create(MoveTo::create(0.1f, Vec2(1.0f, 1.0f)), nullptr);
    EXPECT_EQ(spawn->reverse(), nullptr);
}

TEST(ActionFactories, RefuseEmptyOrNullLists) {
    testsupport::HeadlessEngine engine;
    EXPECT_EQ(Sequence::create(std::vector<FiniteTimeAction*>{}), nullptr);
    // In a vector a null entry makes the whole list invalid; in the variadic form used above,
    // nullptr merely ends the list.
    EXPECT_EQ(Sequence::create(std::vector<FiniteTimeAction*>{DelayTime::create(1.0f), nullptr}),
              nullptr);
    EXPECT_EQ(Spawn::create(std::vector<FiniteTimeAction*>{}), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
}

}  // namespace
