#pragma once

namespace engine {

/// Turns a window's measured frame times into whole fixed steps, so a game runs the same
/// steps whatever the display's rate: a replay of its input then plays the same game.
/// Each display frame runs the steps its time holds (1/60 s each by default), keeping the
/// remainder for the next frame; a frame time within `snap` of one or two whole steps
/// counts as exactly that (a 59.9 or 60.1 Hz display then runs one step a frame, with no
/// stutter), and a stall runs at most `maxSteps` steps, so the game slows down instead of
/// jumping ahead.
class FixedStepClock {
public:
    explicit FixedStepClock(double step = 1.0 / 60.0, int maxSteps = 2, double snap = 0.002);

    /// Adds `elapsed` seconds of real time; the number of steps to run now (0 to maxSteps).
    int advance(double elapsed);
    /// Forgets the remainder (after a pause: the time away is not game time).
    void reset() { m_remainder = 0.0; }
    /// Makes a step due now, whatever time the next advance() brings: a window's first
    /// frame shows as soon as it is ready, not a step's time later.
    void makeStepDue() { m_remainder = m_step; }

    /// Seconds until the next step is due.
    double untilNextStep() const { return m_step - m_remainder; }
    double getStep() const { return m_step; }

private:
    double m_step;
    int m_maxSteps;
    double m_snap;
    double m_remainder = 0.0;
};

}  // namespace engine
