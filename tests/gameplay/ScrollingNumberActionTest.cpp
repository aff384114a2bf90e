/*
 * Checks an action that writes a running count into a node's text. The action is first driven by
 * hand through update() at chosen progress values, then run by the scene's own frames, and last
 * tried on a node without text and with no target. A minimal text node takes the place of a label,
 * so no font is needed.
 */
#include "gameplay/ScrollingNumberAction.h"

#include "engine/scene/LabelProtocol.h"
#include "engine/scene/Node.h"
#include "gameplay/GameWorld.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

/// The smallest node with a text.
class TextNode : public engine::Node, public engine::LabelProtocol {
public:
    static TextNode* create() {
        auto* node = new TextNode();
        node->autorelease();
        return node;
    }
    void setString(const std::string& text) override { m_text = text; }
    const std::string& getString() const override { return m_text; }

private:
    // No count can produce this text, so finding it later means the action has not written yet.
    std::string m_text = "untouched";
};

struct CountCase {
    int from;
    int to;
    float t;
    const char* text;
};

TEST(ScrollingNumberAction, WritesTheTruncatedCountWithSeparators) {
    GameWorld world;
    // The cases pin down what is truncated: the change, not the sum. From 10 to 0 at 0.25 the
    // change is -2.5, cut to -2, which gives 8; cutting 7.5 would give 7.
    const CountCase cases[] = {
        {0, 10, 0.0f, "0"},
        {0, 10, 0.5f, "5"},
        {0, 10, 0.99f, "9"},  // truncated, not rounded
        {0, 10, 1.0f, "10"},
        {10, 0, 0.25f, "8"},  // 10 - 2.5, towards zero
        {10, 0, 1.0f, "0"},
        {0, 1234567, 1.0f, "1,234,567"},
        {-1234567, 0, 0.0f, "-1,234,567"},
        {0, INT_MAX, 1.0f, "2,147,483,647"},
        {INT_MIN, INT_MAX, 1.0f, "2,147,483,647"},
        {INT_MAX, INT_MIN, 1.0f, "-2,147,483,648"},
        // Ends no float holds exactly: the last step still writes `to` itself.
        {0, 16777217, 1.0f, "16,777,217"},
        {0, 854201368, 1.0f, "854,201,368"},
        {1, 16777218, 1.0f, "16,777,218"},
        {854201368, -5, 1.0f, "-5"},
        {-16777217, 0, 0.0f, "-16,777,217"},
    };
    for (const CountCase& c : cases) {
        TextNode* node = TextNode::create();
        ScrollingNumberAction* action = ScrollingNumberAction::create(c.from, c.to, 1.0f);
        // No node runs this action, so the test holds its own reference until the release() after
        // stop().
        action->retain();
        action->startWithTarget(node);
        action->update(c.t);
        EXPECT_EQ(node->getString(), c.text) << c.from << " -> " << c.to << " at " << c.t;
        action->stop();
        action->release();
    }
}

TEST(ScrollingNumberAction, CountsALabelInTheRunningScene) {
    GameWorld world;
    TextNode* node = TextNode::create();
    world.getScene()->addChild(node);
    node->runAction(ScrollingNumberAction::create(0, 3000, 0.5f));
    // 15 frames are 0.25 s, half of the duration; the 30 that follow go well past its end.
    world.step(15);
    const std::string halfway = node->getString();
    EXPECT_NE(halfway, "untouched");
    EXPECT_NE(halfway, "3,000");
    world.step(30);
    EXPECT_EQ(node->getString(), "3,000");
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST(ScrollingNumberAction, LeavesANodeWithoutTextAlone) {
    GameWorld world;
    engine::Node* plain = engine::Node::create();
    world.getScene()->addChild(plain);
    plain->runAction(ScrollingNumberAction::create(0, 10, 0.1f));
    world.step(10);
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);

    // Passes by not crashing: update() is called without startWithTarget().
    ScrollingNumberAction* detached = ScrollingNumberAction::create(0, 10, 1.0f);
    detached->update(0.5f);  // no target at all
}

}  // namespace
