/*
 * Forms the scene tree: each node holds a reference to its children, while a child points back to
 * its parent without one. Children stay sorted by z-order, and drawing walks them in that order
 * while multiplying transforms down from the parent. Entering and leaving the stage passes down
 * the tree and resumes or pauses each node's actions and timers, which live in the Director's
 * managers with the node as their key. Handlers may change the tree, so those walks go over copies
 * of the child list.
 */
#include "engine/scene/Node.h"

#include "engine/action/Action.h"
#include "engine/action/ActionManager.h"
#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/scene/Scene.h"
#include "engine/sdl/Renderer.h"

#include <algorithm>

namespace engine {
namespace {

ActionManager* actionManager() {
    return Director::getInstance()->getActionManager();
}

Scheduler* scheduler() {
    return Director::getInstance()->getScheduler();
}

}  // namespace

Node::Node() = default;

Node* Node::create() {
    auto* node = new Node();
    return autoreleasedIfInitialised(node, node->init());
}

// The managers know the node by its address, so its entries must go before the memory does. The
// Director itself may already be gone at shutdown, hence the check.
Node::~Node() {
    if (Director* director = Director::getInstanceIfAlive()) {
        director->getActionManager()->removeAllActionsFromTarget(this);
        director->getScheduler()->unscheduleAllForTarget(this);
        director->getScheduler()->resumeTarget(this);
        director->getEventDispatcher()->removeEventListenersForTarget(this);
    }
    for (Node* child : m_children) {
        // A child that someone else still holds outlives this node and must not keep a pointer to
        // it.
        child->m_parent = nullptr;
        child->release();
    }
}

bool Node::init() {
    return true;
}

// The shorter overloads keep the z-order and tag the child already has, then end in the
// three-argument one.
void Node::addChild(Node* child) {
    if (child != nullptr) {
        addChild(child, child->m_localZOrder, child->m_tag);
    }
}

void Node::addChild(Node* child, int localZOrder) {
    if (child != nullptr) {
        addChild(child, localZOrder, child->m_tag);
    }
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    ENGINE_ASSERT(child != nullptr, "Node::addChild: the child is null; pass a node to add");
    ENGINE_ASSERT(child == nullptr || child->m_parent == nullptr,
                  "Node::addChild: the child already has a parent; remove it from there first");
    ENGINE_ASSERT(child != this, "Node::addChild: a node cannot be its own child");
    // Repeats the asserted conditions, so that a refused child is left untouched even where the
    // assertions do not stop the program.
    if (child == nullptr || child->m_parent != nullptr || child == this) {
        logWarning("Node::addChild: refused (null child, child with a parent, or the node itself)");
        return;
    }
    child->retain();
    child->m_parent = this;
    child->m_localZOrder = localZOrder;
    child->m_tag = tag;
    insertChild(child);
    // A child added to a running node enters at once; one added before that is reached later by
    // onEnter(). The child is already in the list by now, so its handlers can use its parent.
    if (m_running) {
        child->onEnter();
        if (child->m_parent == this && m_running) {
            child->onEnterTransitionDidFinish();
        }
    }
}

void Node::insertChild(Node* child) {
    // Kept sorted at all times: after every child of a lower or equal z-order, so equal
    // z-orders draw in the order they arrived (a reordered child arrives anew).
    auto position =
        std::upper_bound(m_children.begin(), m_children.end(), child->m_localZOrder,
                         [](int z, const Node* other) { return z < other->m_localZOrder; });
    // With z-orders -1, 0, 0, 2 a new 0 goes in at index 3, just before the 2.
    m_children.insert(position, child);
}

// Looks at direct children only; when several share the tag, the first in drawing order is
// returned.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : m_children) {
        if (child->m_tag == tag) {
            return child;
        }
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : m_children) {
        if (child->m_name == name) {
            return child;
        }
    }
    return nullptr;
}

void Node::removeChild(Node* child, bool cleanup) {
    if (child == nullptr || child->m_parent != this) {
        return;
    }
    // Hold the child through its exit handlers, which may run game code.
    child->retain();
    // The exit handlers run while the child is still attached, so they can reach its parent and
    // scene.
    if (child->m_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    // Looked up only now, because the handlers may have changed the list. If one of them already
    // removed this child, the test below prevents a second release of the tree's reference.
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it != m_children.end() && child->m_parent == this) {
        m_children.erase(it);
        child->m_parent = nullptr;
        child->release();
    }
    // Ends the temporary hold; the release above gave up the parent's reference. The child may be
    // destroyed here.
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    }
}

void Node::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // removeChild() erases from m_children, so the loop needs a copy. Going through removeChild()
    // also lets a derived class's override see each removal.
    const std::vector<Node*> children = m_children;
    for (Node* child : children) {
        removeChild(child, cleanup);
    }
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (m_parent != nullptr) {
        m_parent->removeChild(this, cleanup);
    }
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (child == nullptr || child->m_parent != this) {
        return;
    }
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end()) {
        return;
    }
    // The child is moved, not removed: it keeps its reference and parent, and no enter or exit
    // handler runs.
    m_children.erase(it);
    child->m_localZOrder = localZOrder;
    insertChild(child);
}

void Node::setLocalZOrder(int localZOrder) {
    // A node with a parent must be re-sorted there, since insertChild() and visitChildren() rely
    // on sorted children. Without a parent the number is simply kept for a later addChild().
    if (m_parent != nullptr) {
        m_parent->reorderChild(this, localZOrder);
    } else {
        m_localZOrder = localZOrder;
    }
}

void Node::setPosition(float x, float y) {
    m_position.x = x;
    m_position.y = y;
}

void Node::setPosition(const Vec2& position) {
    setPosition(position.x, position.y);
}

void Node::setPositionX(float x) {
    setPosition(x, m_position.y);
}

void Node::setPositionY(float y) {
    setPosition(m_position.x, y);
}

void Node::setAnchorPoint(const Vec2& anchor) {
    m_anchorPoint = anchor;
}

// The anchor is stored as a fraction of the content size: (0.5, 0.5) in a 100 × 40 node is the
// point (50, 20).
Vec2 Node::getAnchorPointInPoints() const {
    return {m_anchorPoint.x * m_contentSize.width, m_anchorPoint.y * m_contentSize.height};
}

// The position belongs to the anchor, so a new size can shift the edges: at anchor 0.5 and scale
// 1, going from 100 to 140 wide moves the left edge 20 to the left.
void Node::setContentSize(const Size& size) {
    m_contentSize = size;
}

void Node::setScale(float scale) {
    setScale(scale, scale);
}

void Node::setScaleX(float scaleX) {
    setScale(scaleX, m_scaleY);
}

void Node::setScaleY(float scaleY) {
    setScale(m_scaleX, scaleY);
}

void Node::setScale(float scaleX, float scaleY) {
    m_scaleX = scaleX;
    m_scaleY = scaleY;
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect(Vec2::ZERO, m_contentSize));
}

// Scales, then shifts so that the anchor lands on the position. A 100 × 40 node at (200, 100) with
// anchor 0.5 and scale 2 has its origin at (200 - 2 * 50, 100 - 2 * 20) = (100, 60).
AffineTransform Node::getNodeToParentTransform() const {
    const Vec2 anchor = getAnchorPointInPoints();
    return {m_scaleX, m_scaleY, m_position.x - m_scaleX * anchor.x,
            m_position.y - m_scaleY * anchor.y};
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform transform = getNodeToParentTransform();
    for (const Node* node = m_parent; node != nullptr; node = node->m_parent) {
        // The ancestor goes on the left, so the node's own transform is applied to a point first
        // and the root's last.
        transform = node->getNodeToParentTransform() * transform;
    }
    return transform;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getNodeToWorldTransform().inverse().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    // A null touch gives (0, 0), which the caller cannot tell from a touch on the node's corner.
    return touch == nullptr ? Vec2::ZERO : convertToNodeSpace(touch->getLocation());
}

void Node::setColor(const Color3B& color) {
    m_color = color;
    updateDisplayedColor();
}

// Computed from the ancestors on each call, so nothing has to be updated when a parent changes
// colour. Each step rounds down: 200 under a parent's 128 gives 200 * 128 / 255 = 100.
Color3B Node::getDisplayedColor() const {
    Color3B color = m_color;
    for (const Node* node = m_parent; node != nullptr; node = node->m_parent) {
        color.r = static_cast<uint8_t>(color.r * node->m_color.r / 255);
        color.g = static_cast<uint8_t>(color.g * node->m_color.g / 255);
        color.b = static_cast<uint8_t>(color.b * node->m_color.b / 255);
    }
    return color;
}

void Node::setOpacity(uint8_t opacity) {
    m_opacity = opacity;
    updateDisplayedColor();
}

uint8_t Node::getDisplayedOpacity() const {
    unsigned int opacity = m_opacity;
    for (const Node* node = m_parent; node != nullptr; node = node->m_parent) {
        // The wider type holds the product, which would overflow a byte: 128 under 128 is 16384 /
        // 255 = 64.
        opacity = opacity * node->m_opacity / 255;
    }
    return static_cast<uint8_t>(opacity);
}

// A hook for derived classes, called when this node's own colour or opacity is set. Changes in an
// ancestor do not call it.
void Node::updateDisplayedColor() {}

void Node::onEnter() {
    // Set before the children enter, so that a child added by a handler during the walk is entered
    // by addChild().
    m_running = true;
    resume();
    // A child's handler may add or remove siblings: walk a copy, skip the departed.
    const std::vector<Node*> children = m_children;
    for (Node* child : children) {
        // A child that a sibling's handler removed and added again is already running and must not
        // enter twice. The walk also stops entering children once this node itself has left.
        if (child->m_parent == this && !child->m_running && m_running) {
            child->onEnter();
        }
    }
}

void Node::onEnterTransitionDidFinish() {
    const std::vector<Node*> children = m_children;
    for (Node* child : children) {
        if (child->m_parent == this && child->m_running) {
            child->onEnterTransitionDidFinish();
        }
    }
}

void Node::onExitTransitionDidStart() {
    const std::vector<Node*> children = m_children;
    for (Node* child : children) {
        if (child->m_parent == this && child->m_running) {
            child->onExitTransitionDidStart();
        }
    }
}

void Node::onExit() {
    // Actions and timers are only paused here. A node removed without cleanup therefore takes them
    // up again at its next onEnter(); cleanup() is what discards them.
    pause();
    m_running = false;
    const std::vector<Node*> children = m_children;
    for (Node* child : children) {
        if (child->m_parent == this && child->m_running) {
            child->onExit();
        }
    }
}

// Clears actions and timers in the whole subtree, whether or not the nodes are running.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    const std::vector<Node*> children = m_children;
    for (Node* child : children) {
        if (child->m_parent == this) {
            child->cleanup();
        }
    }
}

// The topmost ancestor counts as the scene only if it is a Scene; in a detached subtree the result
// is null.
Scene* Node::getScene() const {
    const Node* root = this;
    while (root->m_parent != nullptr) {
        root = root->m_parent;
    }
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

Action* Node::runAction(Action* action) {
    ENGINE_ASSERT(action != nullptr,
                  "Node::runAction: the action is null; check the create() that made it");
    if (action == nullptr) {
        return nullptr;
    }
    // On a node that is not running the action is added paused, and resume() in onEnter() starts
    // it.
    actionManager()->addAction(action, this, !m_running);
    return action;
}

void Node::stopAllActions() {
    actionManager()->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    actionManager()->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    actionManager()->removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return actionManager()->getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return actionManager()->getNumberOfRunningActionsInTarget(this);
}

// The returned function holds its own copy of the call-back but no reference to the node between
// calls. A pending timer thus does not keep the node alive, and the destructor has to remove it.
Node::ScheduleCallback Node::keepAlive(const ScheduleCallback& callback) {
    // The node is held for the length of the call, so a call-back that removes its own
    // node does not pull the node out from under the code that follows it.
    return [this, callback](float dt) {
        retain();
        callback(dt);
        release();
    };
}

void Node::scheduleOnce(const ScheduleCallback& callback, float delay, const std::string& key) {
    if (!callback) {
        return;
    }
    // Zero interval and zero repeats: one call, after the delay. As with actions, it waits paused
    // until the node is running.
    scheduler()->schedule(keepAlive(callback), this, 0.0f, 0, delay, !m_running, key);
}

void Node::schedule(const ScheduleCallback& callback, float interval, const std::string& key) {
    if (!callback) {
        return;
    }
    scheduler()->schedule(keepAlive(callback), this, interval, Scheduler::REPEAT_FOREVER, 0.0f,
                          !m_running, key);
}

void Node::unschedule(const std::string& key) {
    scheduler()->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return scheduler()->isScheduled(key, this);
}

void Node::scheduleUpdate() {
    // The lambda calls the virtual update(), so a derived class's override runs each time.
    scheduler()->scheduleUpdate(keepAlive([this](float dt) { update(dt); }), this, !m_running);
}

void Node::unscheduleUpdate() {
    scheduler()->unscheduleUpdate(this);
}

void Node::unscheduleAllCallbacks() {
    scheduler()->unscheduleAllForTarget(this);
}

void Node::update(float) {}

bool Node::areActionsPaused() const {
    return actionManager()->isTargetPaused(this);
}

// Acts on this node alone; onEnter() and onExit() bring the children along by calling their own
// handlers.
void Node::pause() {
    actionManager()->pauseTarget(this);
    scheduler()->pauseTarget(this);
}

void Node::resume() {
    actionManager()->resumeTarget(this);
    scheduler()->resumeTarget(this);
}

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    // Returning here leaves out the whole subtree, not just this node's own drawing.
    if (!m_visible) {
        return;
    }
    visitChildren(renderer, parentTransform * getNodeToParentTransform());
}

void Node::visitChildren(Renderer& renderer, const AffineTransform& transform) {
    // The index carries over from the first loop to the second, which works only because the
    // children are sorted. With z-orders -1, 0 and 3 the -1 is drawn first, then the node itself,
    // then 0 and 3 on top.
    size_t i = 0;
    for (; i < m_children.size() && m_children[i]->m_localZOrder < 0; ++i) {
        m_children[i]->visit(renderer, transform);
    }
    draw(renderer, transform);
    for (; i < m_children.size(); ++i) {
        m_children[i]->visit(renderer, transform);
    }
}

void Node::draw(Renderer&, const AffineTransform&) {}

void Node::visit() {
    Renderer* renderer = Director::getInstance()->getRenderer();
    if (renderer == nullptr) {
        logWarning("Node::visit: no view to draw with");
        return;
    }
    // Drawing can start at any node: the ancestors' transforms are gathered first, so it appears
    // where it stands in its scene. The ancestors' visibility is not consulted.
    const AffineTransform parent =
        m_parent != nullptr ? m_parent->getNodeToWorldTransform() : AffineTransform::IDENTITY;
    visit(*renderer, parent);
}

EventDispatcher* Node::getEventDispatcher() const {
    return Director::getInstance()->getEventDispatcher();
}

}  // namespace engine
