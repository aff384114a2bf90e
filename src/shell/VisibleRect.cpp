/*
 * Answers each query by copying the director's visible origin and size into one static rectangle
 * and deriving the point from it. The rectangle is shared and rewritten without a lock, so calls
 * belong on one thread.
 */
#include "shell/VisibleRect.h"

#include "engine/director/Director.h"

engine::Rect VisibleRect::s_visibleRect;

// Runs on every call, not just the first; caching the result would leave stale points after the
// view changes.
void VisibleRect::lazyInit() {
    engine::Director* director = engine::Director::getInstance();
    s_visibleRect = engine::Rect(director->getVisibleOrigin(), director->getVisibleSize());
}

engine::Rect VisibleRect::getVisibleRect() {
    lazyInit();
    return s_visibleRect;
}

engine::Vec2 VisibleRect::left() {
    lazyInit();
    return {s_visibleRect.getMinX(), s_visibleRect.getMidY()};
}

engine::Vec2 VisibleRect::right() {
    lazyInit();
    return {s_visibleRect.getMaxX(), s_visibleRect.getMidY()};
}

// Y grows upward, so the top is the maximum: origin (0, 0) and size 320 x 480 give (160, 480).
engine::Vec2 VisibleRect::top() {
    lazyInit();
    return {s_visibleRect.getMidX(), s_visibleRect.getMaxY()};
}

engine::Vec2 VisibleRect::bottom() {
    lazyInit();
    return {s_visibleRect.getMidX(), s_visibleRect.getMinY()};
}

engine::Vec2 VisibleRect::center() {
    lazyInit();
    return {s_visibleRect.getMidX(), s_visibleRect.getMidY()};
}

engine::Vec2 VisibleRect::leftTop() {
    lazyInit();
    return {s_visibleRect.getMinX(), s_visibleRect.getMaxY()};
}

engine::Vec2 VisibleRect::rightTop() {
    lazyInit();
    return {s_visibleRect.getMaxX(), s_visibleRect.getMaxY()};
}

engine::Vec2 VisibleRect::leftBottom() {
    lazyInit();
    return s_visibleRect.origin;
}

engine::Vec2 VisibleRect::rightBottom() {
    lazyInit();
    return {s_visibleRect.getMaxX(), s_visibleRect.getMinY()};
}
