#pragma once

#include "ReplayHeader.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

/// Timed input for the desktop host (--script FILE), one event a line:
///   FRAME tap X Y       a press and release at design point (X, Y)
///   FRAME back          the back key, pressed and released
///   FRAME background    the application goes to the background
///   FRAME foreground    and comes back
/// and, as a replay (--record) writes them, each phase of a touch and each key on its own:
///   FRAME press X Y [ID]    a finger (touch ID, default 0) goes down at (X, Y)
///   FRAME move X Y [ID]     it moves
///   FRAME release X Y [ID]  it comes up
///   FRAME cancel [ID]       it leaves with the app
///   FRAME keydown CODE      a key (its engine key code; Back is 6) goes down
///   FRAME keyup CODE        and up
///   FRAME end               the recorded run stopped before this frame
/// FRAME counts from 0, the first frame. Blank lines and lines starting with '#' are skipped.
/// Before the first event a replay's header lines may stand (ReplayHeader).
class InputScript {
public:
    struct Event {
        enum class Kind {
            Tap,
            Back,
            Background,
            Foreground,
            Press,
            Move,
            Release,
            Cancel,
            KeyDown,
            KeyUp,
            End
        };
        Kind kind = Kind::Tap;
        float x = 0;
        float y = 0;
        /// Press, Move, Release, Cancel: the touch; KeyDown, KeyUp: the key code.
        int id = 0;
    };

    /// Parses `text`; on a bad line returns false with `error` naming the line and its fault.
    [[nodiscard]] bool parse(const std::string& text, std::string& error);
    /// Reads and parses the file at `path`; false with `error` when it cannot be read or parsed.
    [[nodiscard]] bool load(const std::string& path, std::string& error);

    /// Plays the events of every frame up to `frame` not played yet (taps and keys into the
    /// view's queue, background and foreground to the application). A frame asked for again
    /// (a windowed loop in the background does not count frames) plays nothing twice.
    void beforeFrame(unsigned int frame);

    /// The events of `frame`, in file order.
    std::vector<Event> eventsAt(unsigned int frame) const;
    /// The last frame with an event (0 when there is none).
    unsigned int getLastFrame() const;
    /// True when the script holds no event.
    bool isEmpty() const { return m_events.empty(); }
    /// The frame of its `end` line, if it has one.
    std::optional<unsigned int> getEndFrame() const { return m_endFrame; }
    /// The replay header lines it began with.
    const ReplayHeader& getHeader() const { return m_header; }

private:
    void play(const Event& event) const;

    std::multimap<unsigned int, Event> m_events;
    ReplayHeader m_header;
    std::optional<unsigned int> m_endFrame;
    unsigned int m_nextFrame = 0;
};
