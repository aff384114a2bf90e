#pragma once

#include "engine/base/KeyCode.h"

#include <functional>
#include <vector>

namespace engine {

/// What a key press means to the host rather than to the game.
enum class HostAction {
    /// The window closes.
    Quit,
    /// Fullscreen on and off.
    ToggleFullscreen,
    /// Pause and resume.
    TogglePause,
};

/// One row of a host's key table: `key` pressed with exactly the `modifiers` given of Ctrl,
/// Alt and Gui (bitOf(KeyModifier) bits; Shift is never looked at) does `action`.
struct HostKey {
    KeyCode key = KeyCode::None;
    unsigned modifiers = 0;
    HostAction action = HostAction::Quit;
    /// Empty: the row always holds. Otherwise the key is the host's only while this returns
    /// true (asked on the main thread at each press and release, before the frame that would
    /// hear it), and the game's the rest of the time: the back key pausing a game in play.
    std::function<bool()> onlyWhile = nullptr;
};

/// A host's keys (ViewSettings::hostKeys): pressing one does its action, and neither its
/// press nor its release reaches the game. A key held with other modifiers than its row's
/// (Ctrl+P, say, a shortcut of the desktop's) is the game's like any other.
namespace host_keys {

/// The desktop's table: Ctrl+Q quits, F11 switches fullscreen, P and a game controller's
/// start button pause and resume.
std::vector<HostKey> desktop();

/// The row of `table` that `key` held with `modifiers` (bitOf(KeyModifier) bits) matches
/// and whose onlyWhile holds now; null when none does.
const HostKey* find(const std::vector<HostKey>& table, KeyCode key, unsigned modifiers);

}  // namespace host_keys
}  // namespace engine
