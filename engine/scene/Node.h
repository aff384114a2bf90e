#pragma once

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Action;
class EventDispatcher;
class Renderer;
class Scene;
class Touch;

/// The base of everything in the scene graph.
///
/// Ownership: adding a child retains it, removing releases it; the scene graph owns nodes
/// and game classes keep plain pointers. Children draw in order of local z-order, then in
/// the order they were added.
///
/// Position: setPosition(float, float) is the one path by which a position changes. The
/// Vec2 overload, setPositionX/Y and every step of a move action call it, so a subclass
/// that overrides it sees every move. An override must call Node::setPosition(x, y) to
/// actually move. It may stop the node's actions, run new ones or remove the node while a
/// move action is stepping it.
///
/// Colour and opacity cascade: a node is drawn with its own colour and opacity multiplied
/// by its parent's displayed ones, so tinting or fading a menu item tints its images.
///
/// Main thread only.
class Node : public Ref {
public:
    /// Tag of a node that has none.
    static constexpr int INVALID_TAG = -1;

    /// A new, empty, autoreleased node.
    static Node* create();

    ~Node() override;

    /// Initialiser run by create(); subclasses chain to it. Returns false on failure.
    virtual bool init();

    // Children ---------------------------------------------------------------------------

    /// Adds `child` with its own z-order and tag. A child may have one parent only.
    virtual void addChild(Node* child);
    /// Adds `child` at local z-order `localZOrder`.
    virtual void addChild(Node* child, int localZOrder);
    /// Adds `child` at `localZOrder` and sets its tag.
    virtual void addChild(Node* child, int localZOrder, int tag);

    /// The first child with `tag` (in drawing order), or null.
    Node* getChildByTag(int tag) const;
    /// The first child named `name`, or null.
    Node* getChildByName(const std::string& name) const;
    /// Children in drawing order (z-order, then order of adding).
    const std::vector<Node*>& getChildren() const { return m_children; }
    size_t getChildrenCount() const { return m_children.size(); }
    Node* getParent() const { return m_parent; }

    /// Removes `child`; `cleanup` also stops its actions and scheduled call-backs.
    virtual void removeChild(Node* child, bool cleanup = true);
    /// Removes the first child with `tag`.
    void removeChildByTag(int tag, bool cleanup = true);
    /// Removes every child, with clean-up.
    void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    /// Removes this node from its parent, with clean-up.
    void removeFromParent();
    /// Removes this node from its parent; `cleanup` stops its actions and call-backs. Safe
    /// from inside one of its own action steps or call-backs: the node lives until that
    /// step has returned.
    virtual void removeFromParentAndCleanup(bool cleanup);
    /// Moves `child` to a new local z-order (it then draws after its new z-order peers).
    virtual void reorderChild(Node* child, int localZOrder);

    virtual void setLocalZOrder(int localZOrder);
    int getLocalZOrder() const { return m_localZOrder; }
    virtual void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; }
    virtual void setName(const std::string& name) { m_name = name; }
    const std::string& getName() const { return m_name; }

    // Geometry ---------------------------------------------------------------------------

    /// Moves the node's anchor to (x, y) in its parent's coordinates. The only way a
    /// position changes; see the class comment.
    virtual void setPosition(float x, float y);
    /// Forwards to setPosition(float, float).
    virtual void setPosition(const Vec2& position);
    /// Forwards to setPosition(x, current y).
    void setPositionX(float x);
    /// Forwards to setPosition(current x, y).
    void setPositionY(float y);
    const Vec2& getPosition() const { return m_position; }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }

    /// The point of the node that sits at its position: (0, 0) lower-left, (1, 1) upper-right.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return m_anchorPoint; }
    /// The anchor in the node's own points (anchor × content size).
    Vec2 getAnchorPointInPoints() const;

    /// Unscaled size in design points.
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return m_contentSize; }

    /// Sets both scales.
    virtual void setScale(float scale);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    virtual void setScale(float scaleX, float scaleY);
    /// The x scale (meant for nodes scaled alike on both axes).
    float getScale() const { return m_scaleX; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }

    virtual void setVisible(bool visible) { m_visible = visible; }
    bool isVisible() const { return m_visible; }

    /// The rectangle the node covers in its parent's coordinates.
    Rect getBoundingBox() const;

    /// Node-to-parent transform: position, scale, anchor.
    AffineTransform getNodeToParentTransform() const;
    /// Node-to-world transform (world = the scene's design points).
    AffineTransform getNodeToWorldTransform() const;
    /// World point to the node's own coordinates (origin its lower-left corner).
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    /// Node point to world coordinates.
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    /// A touch's location in the node's own coordinates.
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;

    // Colour -----------------------------------------------------------------------------

    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return m_color; }
    /// Own colour times the parent's displayed colour.
    Color3B getDisplayedColor() const;
    /// 0 (transparent) to 255 (opaque).
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return m_opacity; }
    /// Own opacity times the parent's displayed opacity.
    uint8_t getDisplayedOpacity() const;

    // Life in the running scene ------------------------------------------------------------

    /// Runs when the node enters the running scene (its children after it). Resumes its
    /// actions, call-backs and listeners. Overrides must call Node::onEnter().
    virtual void onEnter();
    /// Runs when a transition into the node's scene has finished. Overrides call the base.
    virtual void onEnterTransitionDidFinish();
    /// Runs when a transition away from the node's scene begins. Overrides call the base.
    virtual void onExitTransitionDidStart();
    /// Runs when the node leaves the running scene. Pauses its actions, call-backs and
    /// listeners. Overrides must call Node::onExit().
    virtual void onExit();
    /// Stops every action and scheduled call-back of the node and of its children.
    virtual void cleanup();
    /// True between onEnter and onExit.
    bool isRunning() const { return m_running; }
    /// The scene this node is in, or null.
    Scene* getScene() const;

    // Actions ----------------------------------------------------------------------------

    /// Starts `action` on this node and returns it. Paused until the node is running.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;
    /// True while this node has actions and they are held: before onEnter, after onExit,
    /// after pause(). False for a node without actions.
    bool areActionsPaused() const;

    // Scheduling -------------------------------------------------------------------------

    using ScheduleCallback = std::function<void(float dt)>;

    /// Calls `callback` once, `delay` seconds from now (frame time), under `key`.
    /// Scheduling the same key again replaces the earlier one.
    void scheduleOnce(const ScheduleCallback& callback, float delay, const std::string& key);
    /// Calls `callback` every `interval` seconds (0 = every frame) under `key`.
    void schedule(const ScheduleCallback& callback, float interval, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    /// Calls update(dt) every frame while the node is running.
    void scheduleUpdate();
    void unscheduleUpdate();
    /// Stops every scheduled call-back of this node, update included.
    void unscheduleAllCallbacks();
    /// The per-frame hook of scheduleUpdate(); `dt` in seconds.
    virtual void update(float dt);

    /// Pauses this node's actions and scheduled call-backs (not its children's).
    virtual void pause();
    /// Undoes pause().
    virtual void resume();

    // Drawing ----------------------------------------------------------------------------

    /// Draws this node and its children with `parentTransform` (parent-to-world).
    virtual void visit(Renderer& renderer, const AffineTransform& parentTransform);
    /// Draws this node alone; `transform` is its node-to-world transform.
    virtual void draw(Renderer& renderer, const AffineTransform& transform);
    /// Draws this node and its children into the active renderer at its place in the world
    /// (between RenderTexture::begin() and end()). Does nothing without a view.
    void visit();

    /// The engine's event dispatcher.
    EventDispatcher* getEventDispatcher() const;

protected:
    Node();

    /// Called after the colour or opacity of this node changed.
    virtual void updateDisplayedColor();
    /// Draws the children below z-order 0, then this node, then the rest.
    void visitChildren(Renderer& renderer, const AffineTransform& transform);

private:
    void insertChild(Node* child);
    ScheduleCallback keepAlive(const ScheduleCallback& callback);

    Node* m_parent = nullptr;
    std::vector<Node*> m_children;

    Vec2 m_position;
    Vec2 m_anchorPoint;
    Size m_contentSize;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    int m_localZOrder = 0;
    int m_tag = INVALID_TAG;
    std::string m_name;
    bool m_visible = true;
    bool m_running = false;

    Color3B m_color;
    uint8_t m_opacity = 255;
};

/// The first direct child of `parent` that is a T, or null (also when `parent` is null).
template <typename T>
T* findChildOfType(const Node* parent) {
    if (parent == nullptr) {
        return nullptr;
    }
    for (Node* child : parent->getChildren()) {
        if (auto* found = dynamic_cast<T*>(child)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace engine
