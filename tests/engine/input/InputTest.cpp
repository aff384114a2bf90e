/*
 * Drives touches and keys through a headless engine and compares what the listeners hear, line by
 * line, with an expected log. The fixture runs an empty scene, gives out child nodes and attaches
 * listeners that write to one shared `log`. Events go in through the engine helpers, through the
 * View's queue, or straight into a dispatcher that a test builds itself. Tests using `touchBegan`,
 * `touchMoved` or `touchEnded` must step the engine before they compare, while `tap` and the key
 * helpers need no step after them.
 */
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/input/Event.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/scene/Scene.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

class Input : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        engine.run(scene);
    }

    /// A listener on `node` that logs "name phase" and claims the touch when `claim`.
    EventListenerTouchOneByOne* listen(Node* node, const std::string& name, bool claim,
                                       bool swallow) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallow);
        // The handlers run after this method has returned, so `name` and `claim` are captured by
        // value; only `log` and `lastLocation` are reached through `this`. The returned `claim`
        // decides whether this listener hears the rest of the touch.
        listener->onTouchBegan = [this, name, claim](Touch* touch, Event*) {
            log.push_back(name + " began");
            lastLocation = touch->getLocation();
            return claim;
        };
        listener->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + " moved"); };
        listener->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + " ended"); };
        listener->onTouchCancelled = [this, name](Touch*, Event*) {
            log.push_back(name + " cancelled");
        };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            listener, node);
        return listener;
    }

    // Nodes with the same `z` are ordered by when they were added, so the order of calls to this
    // helper matters.
    Node* child(int z) {
        Node* node = Node::create();
        scene->addChild(node, z);
        return node;
    }

    // Declared first, so it is built before the other members and destroyed after them; `SetUp`
    // needs it running before it can start the scene.
    testsupport::HeadlessEngine engine{{720.0f, 1280.0f}, {375.0f, 667.0f}};
    Scene* scene = nullptr;
    std::vector<std::string> log;
    Vec2 lastLocation;
};

TEST_F(Input, NodeListenersAreAskedFrontMostFirst) {
    Node* back = child(1);
    Node* front = child(5);
    Node* sameZLater = child(1);  // drawn after `back`, so in front of it
    // Registered as back, front, later but expected as front, later, back: the order comes from
    // the drawing order and not from registration. With z 5, 1 and 1, the tie is won by the node
    // added last.
    listen(back, "back", false, false);
    listen(front, "front", false, false);
    listen(sameZLater, "later", false, false);
    // A tap is a began and an ended. Nobody claims it, so only the three began lines appear.
    engine.tap({100.0f, 200.0f});
    EXPECT_EQ(log, (std::vector<std::string>{"front began", "later began", "back began"}));
    // The location has been through float scaling between the two sizes given to the engine, hence
    // a tolerance and not an exact match.
    EXPECT_NEAR(lastLocation.x, 100.0f, 0.01f);
    EXPECT_NEAR(lastLocation.y, 200.0f, 0.01f);
}

TEST_F(Input, ASwallowingClaimKeepsTheRestOfTheTouch) {
    listen(child(1), "under", true, false);
    // "over" has the higher z and is asked first. It claims and swallows, so "under" never gets
    // its began, although it would have claimed too.
    listen(child(2), "over", true, true);
    engine.touchBegan({50.0f, 50.0f});
    engine.touchMoved({60.0f, 50.0f});
    engine.touchEnded({60.0f, 50.0f});
    engine.step();
    EXPECT_EQ(log, (std::vector<std::string>{"over began", "over moved", "over ended"}));
}

TEST_F(Input, OnlyClaimingListenersHearTheLaterPhases) {
    listen(child(1), "claims", true, false);
    // In front and not swallowing, so the touch goes on to "claims" after this one declines.
    // Having declined, it hears no ended.
    listen(child(2), "declines", false, false);
    engine.touchBegan({50.0f, 50.0f});
    engine.touchEnded({50.0f, 50.0f});
    engine.step();
    EXPECT_EQ(log, (std::vector<std::string>{"declines began", "claims began", "claims ended"}));
}

TEST_F(Input, FixedPrioritiesGoAroundTheSceneGraph) {
    listen(child(1), "node", false, false);
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    // Added in an order that differs from the expected one, so sorting must do the work: -7 and -3
    // run before the node listeners, 5 after them.
    for (int priority : {5, -3, -7}) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this, priority](Touch*, Event*) {
            log.push_back("fixed " + std::to_string(priority));
            // Declining keeps the touch moving, so one tap shows the whole order.
            return false;
        };
        dispatcher->addEventListenerWithFixedPriority(listener, priority);
    }
    engine.tap({10.0f, 10.0f});
    EXPECT_EQ(log, (std::vector<std::string>{"fixed -7", "fixed -3", "node began", "fixed 5"}));
}

TEST_F(Input, NodesOutsideTheRunningSceneHearNothing) {
    Node* detached = Node::create();  // never added
    listen(detached, "detached", true, false);
    Node* removed = child(1);
    // Keeps the node alive while no parent holds it. The matching release comes only after the
    // scene has taken it back.
    removed->retain();
    listen(removed, "removed", true, false);
    // Passing false leaves the node's listener in place, which is why the second tap is heard
    // without registering again.
    removed->removeFromParentAndCleanup(false);
    engine.tap({10.0f, 10.0f});
    EXPECT_TRUE(log.empty());
    scene->addChild(removed);
    removed->release();
    engine.tap({10.0f, 10.0f});
    EXPECT_EQ(log, (std::vector<std::string>{"removed began", "removed ended"}));
}

TEST_F(Input, NodeListenersAreHeardOnlyOnceTheDispatcherKnowsTheRunningScene) {
    EventDispatcher dispatcher;  // not the Director's: nobody has told it of a scene
    for (bool fixed : {true, false}) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this, fixed](Touch*, Event*) {
            log.push_back(fixed ? "fixed" : "node");
            return false;
        };
        if (fixed) {
            dispatcher.addEventListenerWithFixedPriority(listener, 1);
        } else {
            dispatcher.addEventListenerWithSceneGraphPriority(listener, child(1));
        }
    }
    // Each dispatch uses a new touch id (0, 1, 2), as none of these touches is ever ended.
    dispatcher.dispatchTouch(InputEvent::Kind::TouchBegan, 0, 10.0f, 10.0f, 10.0f, 10.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"fixed"}));
    dispatcher.setRunningSceneSource([this]() { return scene; });
    dispatcher.dispatchTouch(InputEvent::Kind::TouchBegan, 1, 10.0f, 10.0f, 10.0f, 10.0f);
    // The second touch adds "node" and then "fixed", because a fixed priority of 1 comes after the
    // scene graph.
    EXPECT_EQ(log, (std::vector<std::string>{"fixed", "node", "fixed"}));
    // A source that returns null counts like no source at all: node listeners are passed over and
    // fixed ones still hear.
    dispatcher.setRunningSceneSource([]() { return static_cast<Scene*>(nullptr); });
    dispatcher.dispatchTouch(InputEvent::Kind::TouchBegan, 2, 10.0f, 10.0f, 10.0f, 10.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"fixed", "node", "fixed", "fixed"}));
}

TEST_F(Input, AHandlerMayRemoveItsOwnNodeAndTheOthersStillHear) {
    Node* doomed = child(5);
    listen(child(1), "survivor", false, false);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this, doomed](Touch*, Event*) {
        log.push_back("doomed began");
        // Takes the node out of the scene while its own touch is being handed round. The claim
        // below does not swallow, so "survivor" must still be asked in the same pass; on the
        // second tap it is the only one left.
        doomed->removeFromParent();
        return true;
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                          doomed);
    engine.tap({10.0f, 10.0f});
    engine.tap({10.0f, 10.0f});
    EXPECT_EQ(log, (std::vector<std::string>{"doomed began", "survivor began", "survivor began"}));
}

TEST_F(Input, KeysArriveInOrderAndTheBackKeyIsCodeSix) {
    std::vector<std::string> keys;
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyPressed = [&keys](KeyCode key, Event*) {
        // Keys are logged as numbers, so a changed enum value fails here even if the names stay
        // the same.
        keys.push_back("down " + std::to_string(static_cast<int>(key)));
    };
    listener->onKeyReleased = [&keys](KeyCode key, Event*) {
        keys.push_back("up " + std::to_string(static_cast<int>(key)));
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                          scene);
    engine.keyPressed(KeyCode::Space);
    engine.back();
    // `keyPressed` sends a press alone, so 14 has no "up", while `back` sends both halves.
    EXPECT_EQ(keys, (std::vector<std::string>{"down 14", "down 6", "up 6"}));
}

TEST_F(Input, InputThatArrivesWhileStoppedIsDroppedButAnEarlierTouchStillEnds) {
    listen(child(1), "node", true, false);
    std::vector<std::string> keys;
    auto* keyListener = EventListenerKeyboard::create();
    keyListener->onKeyPressed = [&keys](KeyCode, Event*) { keys.push_back("down"); };
    keyListener->onKeyReleased = [&keys](KeyCode, Event*) { keys.push_back("up"); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        keyListener, scene);
    View* view = Director::getInstance()->getView();

    // A finger down before the loop stops; it leaves with the app.
    view->queueTouch(InputEvent::Kind::TouchBegan, 1, 100.0f, 100.0f);
    // Delivers the began while the loop still runs, so the listener already holds touch 1 when its
    // cancel arrives.
    engine.step();
    Director::getInstance()->stopAnimation();
    view->queueTouch(InputEvent::Kind::TouchCancelled, 1, 100.0f, 100.0f);
    // A tap and a key while away.
    view->queueTouch(InputEvent::Kind::TouchBegan, 0, 200.0f, 200.0f);
    view->queueTouch(InputEvent::Kind::TouchEnded, 0, 200.0f, 200.0f);
    view->queueKey(KeyCode::Back, true);
    engine.step(3);
    // Queued before the restart, so it still counts as input from the stopped time. Its press was
    // dropped as well, and no lone "up" may come out.
    view->queueKey(KeyCode::Back, false);
    Director::getInstance()->startAnimation();
    engine.step(2);
    EXPECT_EQ(log, (std::vector<std::string>{"node began", "node cancelled"}));
    EXPECT_TRUE(keys.empty());

    // After the return input counts again.
    engine.touchBegan({10.0f, 10.0f});
    engine.step();
    // Only the last entry is checked, as the log still holds the two lines from before.
    EXPECT_EQ(log.back(), "node began");
}

TEST_F(Input, ATouchThatNeverBeganIsIgnored) {
    // The listener would claim, so an empty log shows that the moved and ended were dropped for
    // want of a began.
    listen(child(1), "node", true, false);
    engine.touchMoved({10.0f, 10.0f});
    engine.touchEnded({10.0f, 10.0f});
    engine.step();
    EXPECT_TRUE(log.empty());
}

}  // namespace
