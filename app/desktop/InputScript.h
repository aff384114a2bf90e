#pragma once

#include "ReplayHeader.h"

#include <cstddef>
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
/// FRAME counts from 0, the first frame, up to kMaxFrame. Blank lines and lines starting
/// with '#' are skipped, and so is a byte-order mark at the very start. Before the first
/// event a replay's header lines may stand (ReplayHeader). A script is text: a line with a
/// control byte or broken UTF-8 is refused without being shown, as is a line longer than
/// kMaxLineBytes or a file larger than kMaxFileBytes.
class InputScript {
public:
    static constexpr unsigned int kMaxFrame = 999999999;
    static constexpr size_t kMaxLineBytes = 4096;
    /// Room for an event on every frame of several hours.
    static constexpr size_t kMaxFileBytes = 16u * 1024 * 1024;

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
    /// Reads and parses the file at `path` line by line, stopping at the first bad line; false
    /// with `error` when it cannot be read (not a regular file, too large) or parsed.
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
    class LineReader;

    void reset();
    /// Adds the event or header of line `number`, if it holds one; false with `error` when
    /// it is bad.
    bool addLine(std::string line, int number, std::string& error);
    void play(const Event& event) const;

    std::multimap<unsigned int, Event> m_events;
    ReplayHeader m_header;
    std::optional<unsigned int> m_endFrame;
    unsigned int m_nextFrame = 0;
};
