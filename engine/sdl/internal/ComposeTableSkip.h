#pragma once

namespace engine {

/// While alive, points the keyboard's compose table (XCOMPOSEFILE) at an empty one, unless
/// the player has chosen a table of their own; puts things back as they were when it goes.
///
/// When SDL's video starts on X11 (or Wayland), the input method reads the locale's compose
/// table, the dead keys and Compose sequences of typed text: a file of some six thousand
/// lines, read a character at a time, about 8 ms of every launch. The game takes keys and
/// taps but never typed text, so the table is never used. It is put back at once, so that
/// nothing started later (the browser opened on the store page) inherits the empty one.
class ComposeTableSkip {
public:
    ComposeTableSkip();
    ~ComposeTableSkip();
    ComposeTableSkip(const ComposeTableSkip&) = delete;
    ComposeTableSkip& operator=(const ComposeTableSkip&) = delete;

    /// True when it set the empty table (the player had none of their own).
    bool isSkipping() const { return m_skipping; }

    /// The name of the setting it changes.
    static constexpr const char* kVariable = "XCOMPOSEFILE";
    /// The empty table it points at.
    static constexpr const char* kEmptyTable = "/dev/null";

private:
    bool m_skipping = false;
};

}  // namespace engine
