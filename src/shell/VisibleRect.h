#pragma once

#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"

/// Edges, corners and centre of the view's visible area, in design points. Every call reads
/// the view afresh, so the answers follow the view; valid once the view has its design size.
class VisibleRect {
public:
    /// The visible rectangle (origin and size).
    static engine::Rect getVisibleRect();

    static engine::Vec2 left();
    static engine::Vec2 right();
    static engine::Vec2 top();
    static engine::Vec2 bottom();
    static engine::Vec2 center();
    static engine::Vec2 leftTop();
    static engine::Vec2 rightTop();
    static engine::Vec2 leftBottom();
    static engine::Vec2 rightBottom();

private:
    /// Copies the view's visible rectangle into s_visibleRect.
    static void lazyInit();

    static engine::Rect s_visibleRect;
};
