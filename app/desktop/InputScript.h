#pragma once

#include <map>
#include <string>
#include <vector>

/// Timed input for the desktop host (--script FILE), one event a line:
///   FRAME tap X Y       a press and release at design point (X, Y)
///   FRAME back          the back key, pressed and released
///   FRAME background    the application goes to the background
///   FRAME foreground    and comes back
/// FRAME counts from 0, the first frame. Blank lines and lines starting with '#' are skipped.
class InputScript {
public:
    struct Event {
        enum class Kind { Tap, Back, Background, Foreground };
        Kind kind = Kind::Tap;
        float x = 0;
        float y = 0;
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

private:
    void play(const Event& event) const;

    std::multimap<unsigned int, Event> m_events;
    unsigned int m_nextFrame = 0;
};
