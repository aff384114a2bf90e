/*
 * Records where a touch is, was and began; setTouchInfo makes all three equal, so the first delta
 * is zero.
 */
#include "engine/input/Touch.h"

namespace engine {

void Touch::setTouchInfo(int id, const Vec2& location, const Vec2& locationInView) {
    m_id = id;
    m_location = location;
    m_previousLocation = location;
    m_startLocation = location;
    m_locationInView = locationInView;
}

void Touch::moveTo(const Vec2& location, const Vec2& locationInView) {
    // Saved before m_location is overwritten, or getDelta() would be zero: (10, 10) to (13, 10)
    // must give (3, 0).
    m_previousLocation = m_location;
    m_location = location;
    m_locationInView = locationInView;
}

}  // namespace engine
