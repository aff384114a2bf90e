#include "engine/director/FixedStepClock.h"

#include <algorithm>
#include <cmath>

namespace engine {

FixedStepClock::FixedStepClock(double step, int maxSteps, double snap)
    : m_step(step > 0.0 ? step : 1.0 / 60.0),
      m_maxSteps(maxSteps > 0 ? maxSteps : 1),
      m_snap(snap > 0.0 ? snap : 0.0) {}

int FixedStepClock::advance(double elapsed) {
    if (!(elapsed > 0.0)) {
        elapsed = 0.0;  // a clock that stood still or went back brings no time
    }
    for (int whole = 1; whole <= 2; ++whole) {
        if (std::fabs(elapsed - whole * m_step) < m_snap) {
            elapsed = whole * m_step;
            break;
        }
    }
    m_remainder += elapsed;
    // A hair under a whole step is that step: sums of doubles lose the last bits.
    int steps = static_cast<int>(std::floor(m_remainder / m_step + 1e-9));
    if (steps >= m_maxSteps) {
        steps = m_maxSteps;
        m_remainder = 0.0;
        return steps;
    }
    m_remainder = std::max(0.0, m_remainder - steps * m_step);
    return steps;
}

}  // namespace engine
