#pragma once

#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Layer.h"

namespace engine {

class Event;
class EventListenerTouchOneByOne;
class ScrollViewDelegate;
class Touch;

/// A window of `viewSize` points onto a larger container node that the player drags.
///
/// The container's lower-left corner sits at the content offset, in the view's own
/// coordinates: offset (0, 0) shows the container's lower-left corner at the view's
/// lower-left corner; a tall container shows its top when the offset's y is
/// viewHeight - contentHeight. Content shorter than the view stays at the view's top
/// (and, horizontally, at its left).
///
/// getContentSize() is the container's size (what scrolls), not the view's: the view's
/// own size is getViewSize(). Children added to the view go into the container.
///
/// Touches: the view claims a touch that begins inside it (and swallows it); a move of
/// more than a few points drags the content, and on release the content glides and then
/// settles back within its bounds. Drawing is clipped to the view's rectangle.
/// Main thread only.
class ScrollView : public Layer {
public:
    enum class Direction { None, Horizontal, Vertical, Both };

    /// A view of `viewSize` points scrolling `container` (a new empty node when null).
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    /// A 200 x 200 view with an empty container.
    static ScrollView* create();

    ~ScrollView() override;

    bool init() override;
    /// Initialiser: view size, container (a new empty node when null). False on failure.
    virtual bool initWithViewSize(const Size& viewSize, Node* container = nullptr);

    /// Moves the content to `offset` (clamped to its bounds unless bouncing is on and the
    /// content is dragged); `animated` glides there over a fifth of a second.
    void setContentOffset(const Vec2& offset, bool animated = false);
    Vec2 getContentOffset() const;
    /// The smallest offset on each axis (content scrolled to its end).
    Vec2 minContainerOffset() const;
    /// The largest offset on each axis (content at its start).
    Vec2 maxContainerOffset() const;

    /// The visible window's size in points.
    void setViewSize(const Size& size);
    const Size& getViewSize() const { return m_viewSize; }

    /// The node that scrolls (retained as a child of this view).
    Node* getContainer() const { return m_container; }
    /// Replaces the container (its old children go with the old one).
    void setContainer(Node* container);

    /// Sets the size of what scrolls (the container) and keeps the offset in bounds.
    void setContentSize(const Size& size) override;

    void setDirection(Direction direction) { m_direction = direction; }
    Direction getDirection() const { return m_direction; }

    void setDelegate(ScrollViewDelegate* delegate) { m_delegate = delegate; }
    ScrollViewDelegate* getDelegate() const { return m_delegate; }

    /// Dragging past the ends stretches and springs back (on by default); off, it stops.
    void setBounceable(bool bounceable) { m_bounceable = bounceable; }
    bool isBounceable() const { return m_bounceable; }
    /// Clips drawing to the view's rectangle (on by default).
    void setClippingToBounds(bool clipping) { m_clippingToBounds = clipping; }
    bool isClippingToBounds() const { return m_clippingToBounds; }
    /// Whether touches scroll the view (on by default).
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return m_touchEnabled; }

    /// True while a finger is down on the view.
    bool isDragging() const { return m_dragging; }
    /// True once the finger has moved far enough to scroll (a tap never sets it).
    bool isTouchMoved() const { return m_touchMoved; }
    /// True while the content glides or settles after a release or an animated offset.
    bool isScrolling() const { return m_animating; }

    /// True when part of `node` (a child of the container) is inside the view.
    bool isNodeVisible(Node* node) const;

    /// Children go into the container.
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;

    /// Touch handling; subclasses chain to these.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;
    void onExit() override;

protected:
    ScrollView() = default;

    /// Runs after every change of the content offset, before the delegate hears of it.
    /// Subclasses lay out what came into view here.
    virtual void onContentScrolled() {}

    /// The offset clamped to the content's bounds.
    Vec2 clampOffset(const Vec2& offset) const;
    /// True when `touch` lies inside the view's rectangle.
    bool isTouchInside(const Touch* touch) const;

private:
    void containerMoved();
    void startGlide(const Vec2& distancePerFrame);
    void startSettle(const Vec2& target, float duration);
    void stopAnimation();
    void stepAnimation(float dt);

    Node* m_container = nullptr;
    ScrollViewDelegate* m_delegate = nullptr;
    EventListenerTouchOneByOne* m_listener = nullptr;
    Size m_viewSize;
    Direction m_direction = Direction::Both;
    bool m_bounceable = true;
    bool m_clippingToBounds = true;
    bool m_touchEnabled = true;

    int m_touchId = -1;
    bool m_dragging = false;
    bool m_touchMoved = false;
    Vec2 m_touchStart;  // in the view's coordinates
    Vec2 m_offsetAtTouchStart;
    Vec2 m_lastTouch;
    Vec2 m_lastDelta;

    bool m_animating = false;
    bool m_gliding = false;
    Vec2 m_velocity;
    Vec2 m_settleFrom;
    Vec2 m_settleTo;
    float m_settleTime = 0.0f;
    float m_settleDuration = 0.0f;
};

}  // namespace engine
