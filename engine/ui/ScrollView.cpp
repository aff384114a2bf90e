/*
 * Scrolls a container node behind a fixed view rectangle; the container's position is itself the
 * content offset. One touch at a time drives it: its start point and offset are recorded, moves
 * drag the container, and a release after a drag starts a glide that hands over to a settle into
 * bounds. Glide and settle share one scheduled step, told apart by m_gliding, and stopAnimation()
 * ends either. Drags, animation steps and direct offset changes report through containerMoved().
 */
#include "engine/ui/ScrollView.h"

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/sdl/Renderer.h"
#include "engine/ui/ScrollViewDelegate.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// A finger moves a little during any tap; only a move longer than this scrolls, so a tap
// on a row stays a tap.
constexpr float kMoveThreshold = 7.0f;
// A glide loses this share of its speed every sixtieth of a second...
constexpr float kGlideDecay = 0.95f;
// ...and stops below this many points a frame.
constexpr float kGlideStop = 0.5f;
constexpr float kSettleSeconds = 0.15f;
constexpr float kAnimatedOffsetSeconds = 0.2f;
// One key for both glide and settle, so a single unschedule stops whichever is running.
constexpr const char* kAnimationKey = "ScrollView::animation";

// Quick at first, slow at the end: halfway through the time (t = 0.5) the result is already 0.875.
float easeOut(float t) {
    float u = 1.0f - t;
    return 1.0f - u * u * u;
}

}  // namespace

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    auto* view = new ScrollView();
    if (view->initWithViewSize(viewSize, container)) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

ScrollView* ScrollView::create() {
    return create(Size(200.0f, 200.0f), nullptr);
}

ScrollView::~ScrollView() {
    // Node's destructor unregisters the listener (if the Director still exists); we only
    // drop our own reference. Asking for the dispatcher here could bring back a Director
    // that is being torn down.
    if (m_listener != nullptr) {
        m_listener->release();
    }
}

bool ScrollView::init() {
    return initWithViewSize(Size(200.0f, 200.0f), nullptr);
}

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!Layer::init()) {
        return false;
    }
    m_viewSize = viewSize;
    // The container must exist before the setContentSize() below, which then gives it the view's
    // size. A passed container loses its own size here, so the real content size has to be set
    // afterwards.
    setContainer(container != nullptr ? container : Node::create());
    if (m_container == nullptr) {
        return false;
    }
    setContentSize(viewSize);

    m_listener = EventListenerTouchOneByOne::create();
    if (m_listener == nullptr) {
        return false;
    }
    // Our own reference, given back in the destructor, keeps the pointer usable for
    // setTouchEnabled().
    m_listener->retain();
    m_listener->setSwallowTouches(true);
    // The callbacks go through the virtual handlers, so a subclass's overrides receive the
    // touches.
    m_listener->onTouchBegan = [this](Touch* touch, Event* event) {
        return onTouchBegan(touch, event);
    };
    m_listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    m_listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    m_listener->onTouchCancelled = [this](Touch* touch, Event* event) {
        onTouchCancelled(touch, event);
    };
    // setTouchEnabled() may have run before the listener existed, when it could only store the
    // flag.
    m_listener->setEnabled(m_touchEnabled);
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_listener, this);
    return true;
}

void ScrollView::setContainer(Node* container) {
    if (container == nullptr || container == m_container) {
        return;
    }
    if (m_container != nullptr) {
        Layer::removeChild(m_container, true);
    }
    m_container = container;
    // With the anchor at the lower-left corner, the container's position can serve directly as the
    // content offset.
    m_container->setAnchorPoint(Vec2::ZERO);
    m_container->setPosition(0.0f, 0.0f);
    // The three-argument form: the shorter ones dispatch to our own addChild, which would
    // put the container into itself.
    Layer::addChild(m_container, 0, Node::INVALID_TAG);
}

void ScrollView::setContentSize(const Size& size) {
    Layer::setContentSize(size);
    if (m_container == nullptr) {
        return;  // Layer::init sets a size before the container exists
    }
    m_container->setContentSize(size);
    // Smaller content can leave the old offset out of bounds: in a view 200 high, content
    // shrinking from 1000 to 500 at y = -800 moves to y = -300.
    Vec2 offset = clampOffset(m_container->getPosition());
    m_container->setPosition(offset.x, offset.y);
    containerMoved();
}

void ScrollView::setViewSize(const Size& size) {
    m_viewSize = size;
    // Setting the same offset again clamps it to the new bounds; it also stops a running
    // animation.
    setContentOffset(getContentOffset());
}

void ScrollView::setTouchEnabled(bool enabled) {
    m_touchEnabled = enabled;
    if (m_listener != nullptr) {
        m_listener->setEnabled(enabled);
    }
    if (!enabled) {
        m_dragging = false;
        m_touchMoved = false;
        m_touchId = -1;
    }
}

// x stops at 0, which keeps narrow content at the left, but y may be positive, which keeps short
// content at the top. In a view 200 high, content of 500 ranges over y from -300 to 0, while
// content of 120 has 80 as both its limits and stays there.
Vec2 ScrollView::minContainerOffset() const {
    const Size& content = m_container != nullptr ? m_container->getContentSize() : Size::ZERO;
    return {std::min(m_viewSize.width - content.width, 0.0f), m_viewSize.height - content.height};
}

Vec2 ScrollView::maxContainerOffset() const {
    const Size& content = m_container != nullptr ? m_container->getContentSize() : Size::ZERO;
    return {0.0f, std::max(m_viewSize.height - content.height, 0.0f)};
}

// std::clamp needs low <= high on both axes, which the two limit methods guarantee even for
// content smaller than the view.
Vec2 ScrollView::clampOffset(const Vec2& offset) const {
    Vec2 low = minContainerOffset();
    Vec2 high = maxContainerOffset();
    return {std::clamp(offset.x, low.x, high.x), std::clamp(offset.y, low.y, high.y)};
}

Vec2 ScrollView::getContentOffset() const {
    return m_container != nullptr ? m_container->getPosition() : Vec2::ZERO;
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    if (m_container == nullptr) {
        return;
    }
    Vec2 target = clampOffset(offset);
    if (animated) {
        startSettle(target, kAnimatedOffsetSeconds);
        return;
    }
    // A step still scheduled would overwrite the position set below.
    stopAnimation();
    m_container->setPosition(target.x, target.y);
    containerMoved();
}

void ScrollView::containerMoved() {
    // Subclasses go first, so the delegate finds the new content already laid out.
    onContentScrolled();
    if (m_delegate != nullptr) {
        m_delegate->scrollViewDidScroll(this);
    }
}

bool ScrollView::isNodeVisible(Node* node) const {
    if (node == nullptr || m_container == nullptr) {
        return false;
    }
    // The box is in the container's coordinates, so `node` must be its direct child. At offset y =
    // -200, a node from y 300 to 350 lands at 100 to 150 in the view.
    Rect box = node->getBoundingBox();
    Vec2 offset = getContentOffset();
    Rect inView(box.origin + offset, box.size);
    return inView.intersectsRect(Rect(Vec2::ZERO, m_viewSize));
}

void ScrollView::addChild(Node* child) {
    m_container != nullptr ? m_container->addChild(child) : Layer::addChild(child);
}

void ScrollView::addChild(Node* child, int localZOrder) {
    m_container != nullptr ? m_container->addChild(child, localZOrder)
                           : Layer::addChild(child, localZOrder);
}

void ScrollView::addChild(Node* child, int localZOrder, int tag) {
    m_container != nullptr ? m_container->addChild(child, localZOrder, tag)
                           : Layer::addChild(child, localZOrder, tag);
}

bool ScrollView::isTouchInside(const Touch* touch) const {
    // A view under a hidden ancestor is not on screen and must not claim touches.
    for (const Node* node = this; node != nullptr; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return Rect(Vec2::ZERO, m_viewSize).containsPoint(convertTouchToNodeSpace(touch));
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    (void)event;
    // While one finger is tracked, further ones are refused.
    if (!m_touchEnabled || m_touchId != -1 || !isTouchInside(touch)) {
        return false;
    }
    // A finger on gliding content stops it where it is, as on a phone.
    stopAnimation();
    m_touchId = touch->getId();
    m_dragging = true;
    m_touchMoved = false;
    // Kept in the view's coordinates, which stay put while the container moves under the finger.
    m_touchStart = convertTouchToNodeSpace(touch);
    m_lastTouch = m_touchStart;
    m_lastDelta = Vec2::ZERO;
    m_offsetAtTouchStart = getContentOffset();
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    (void)event;
    if (!m_dragging || touch->getId() != m_touchId) {
        return;
    }
    Vec2 point = convertTouchToNodeSpace(touch);
    // Travel is measured from the start of the touch and sets the position; the last delta only
    // supplies the speed for the glide. A locked axis is removed from both, so in a vertical view
    // a move of (20, 5) counts as 5 points and is still a tap.
    Vec2 travel = point - m_touchStart;
    m_lastDelta = point - m_lastTouch;
    m_lastTouch = point;
    if (m_direction == Direction::Vertical) {
        travel.x = 0.0f;
        m_lastDelta.x = 0.0f;
    } else if (m_direction == Direction::Horizontal) {
        travel.y = 0.0f;
        m_lastDelta.y = 0.0f;
    } else if (m_direction == Direction::None) {
        // m_touchMoved stays false here, so the release starts no glide.
        return;
    }
    // Once passed, the threshold no longer applies, so the finger can drag back to its start. The
    // first scroll covers the whole travel, threshold included.
    if (!m_touchMoved && travel.length() < kMoveThreshold) {
        return;
    }
    m_touchMoved = true;
    Vec2 offset = m_offsetAtTouchStart + travel;
    if (!m_bounceable) {
        offset = clampOffset(offset);
    }
    m_container->setPosition(offset.x, offset.y);
    containerMoved();
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    (void)event;
    if (!m_dragging || touch->getId() != m_touchId) {
        return;
    }
    // Copied because the touch state is cleared before the glide starts.
    bool moved = m_touchMoved;
    m_dragging = false;
    m_touchMoved = false;
    m_touchId = -1;
    if (moved) {
        startGlide(m_lastDelta);
    }
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    (void)event;
    if (!m_dragging || touch->getId() != m_touchId) {
        return;
    }
    m_dragging = false;
    m_touchMoved = false;
    m_touchId = -1;
    // A glide without speed goes straight to the settle, which returns stretched content to its
    // bounds and does nothing to content already inside.
    startGlide(Vec2::ZERO);
}

void ScrollView::startGlide(const Vec2& distancePerFrame) {
    m_velocity = distancePerFrame;
    m_gliding = true;
    m_animating = true;
    schedule([this](float dt) { stepAnimation(dt); }, 0.0f, kAnimationKey);
    // A release without speed settles at once rather than a frame later.
    if (m_velocity.length() < kGlideStop) {
        stepAnimation(0.0f);
    }
}

void ScrollView::startSettle(const Vec2& target, float duration) {
    // Cleared first, so that the shared step takes its settle branch.
    m_gliding = false;
    m_settleFrom = getContentOffset();
    m_settleTo = target;
    m_settleTime = 0.0f;
    m_settleDuration = duration;
    // Already there: nothing is scheduled and containerMoved() does not run.
    if (m_settleFrom == m_settleTo) {
        stopAnimation();
        return;
    }
    m_animating = true;
    schedule([this](float dt) { stepAnimation(dt); }, 0.0f, kAnimationKey);
}

void ScrollView::stopAnimation() {
    if (m_animating) {
        unschedule(kAnimationKey);
    }
    m_animating = false;
    m_gliding = false;
}

void ScrollView::stepAnimation(float dt) {
    if (m_gliding) {
        // Time is counted in sixtieths of a second, so a glide hardly depends on the frame rate.
        // At dt = 1/30 a speed of 10 moves the content 20 points, then drops to 10 * 0.95 * 0.95 =
        // 9.025.
        float frames = dt * 60.0f;
        Vec2 offset = getContentOffset() + m_velocity * frames;
        m_velocity *= std::pow(kGlideDecay, frames);
        Vec2 clamped = clampOffset(offset);
        bool outside = clamped != offset;
        // Without bounce the content stops at the edge and the settle below has nothing left to
        // do; with bounce this step may overshoot, and the settle springs back from there.
        if (outside && !m_bounceable) {
            offset = clamped;
        }
        // startGlide() calls with dt = 0 only to reach the settle check, so nothing has moved and
        // nothing is reported.
        if (dt > 0.0f) {
            m_container->setPosition(offset.x, offset.y);
            containerMoved();
        }
        if (outside || m_velocity.length() < kGlideStop) {
            // Past an end, or slowed down: spring back into bounds, or stop where it is.
            startSettle(clampOffset(getContentOffset()), kSettleSeconds);
        }
        return;
    }
    m_settleTime += dt;
    // Capped at 1 so a late frame cannot overshoot the target; a duration of zero jumps to the
    // end.
    float t = m_settleDuration > 0.0f ? std::min(m_settleTime / m_settleDuration, 1.0f) : 1.0f;
    Vec2 offset = m_settleFrom + (m_settleTo - m_settleFrom) * easeOut(t);
    m_container->setPosition(offset.x, offset.y);
    // Stopped before the report, so listeners see isScrolling() false on the last step, and an
    // animation they start from it is not cancelled here.
    if (t >= 1.0f) {
        stopAnimation();
    }
    containerMoved();
}

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    if (!m_clippingToBounds || !isVisible()) {
        Layer::visit(renderer, parentTransform);
        return;
    }
    // The clip uses the view's size, since the node's content size is the container's. Each push
    // needs its pop, or later drawing would stay clipped.
    AffineTransform world = parentTransform * getNodeToParentTransform();
    renderer.pushClipRect(world.apply(Rect(Vec2::ZERO, m_viewSize)));
    Layer::visit(renderer, parentTransform);
    renderer.popClipRect();
}

void ScrollView::onExit() {
    // Outside the scene neither the animation nor the touch may live on: a leftover m_touchId
    // would make onTouchBegan() refuse new touches after the view returns.
    stopAnimation();
    m_dragging = false;
    m_touchMoved = false;
    m_touchId = -1;
    Layer::onExit();
}

}  // namespace engine
