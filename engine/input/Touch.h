#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"

namespace engine {

/// One finger (or the mouse) on the screen. Locations are design points, origin
/// bottom-left; "in view" locations are window pixels, origin top-left.
class Touch : public Ref {
public:
    Touch() = default;

    int getId() const { return m_id; }
    /// Where the finger is now.
    Vec2 getLocation() const { return m_location; }
    /// Where it was at the previous event of this touch.
    Vec2 getPreviousLocation() const { return m_previousLocation; }
    /// Where the touch began.
    Vec2 getStartLocation() const { return m_startLocation; }
    /// getLocation() - getPreviousLocation().
    Vec2 getDelta() const { return m_location - m_previousLocation; }
    /// Where the finger is now, in window pixels.
    Vec2 getLocationInView() const { return m_locationInView; }

    /// Starts the touch at `location` (design points), `locationInView` (pixels).
    void setTouchInfo(int id, const Vec2& location, const Vec2& locationInView);
    /// Moves the touch on (keeps the start, shifts the previous location).
    void moveTo(const Vec2& location, const Vec2& locationInView);

private:
    int m_id = 0;
    Vec2 m_location;
    Vec2 m_previousLocation;
    Vec2 m_startLocation;
    Vec2 m_locationInView;
};

}  // namespace engine
