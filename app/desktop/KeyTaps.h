#pragma once

#include "engine/base/KeyCode.h"
#include "engine/base/Vec2.h"

#include <optional>
#include <set>

/// The desktop's press keys as a phone player's taps. Before each frame it rewrites the
/// presses queued on the view: Space, Up and a game controller's south button (ButtonA)
/// make a tap on a game in play, so the egg jumps as it does for a finger; Enter, Space and
/// the south button press the play button on the home screen and the replay button on the
/// game-over screen, as a finger on the button would. The tap takes the key's place in the
/// queue, so it is handled in the same frame and through the same path as a finger's (the
/// rules, the sounds and the bot's timing are the same). Other keys, and these keys where
/// they mean nothing, pass on unchanged; the release of a key that became a tap is dropped.
class KeyTaps {
public:
    /// Rewrites the view's queued input; call after the window's events are read.
    void beforeFrame();

    /// Where a press of `key` taps now, in design points; empty where it means nothing.
    static std::optional<engine::Vec2> tapPointFor(engine::KeyCode key);

private:
    std::set<engine::KeyCode> m_tapped;
};
