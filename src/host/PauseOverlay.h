#pragma once

namespace engine {
class Node;
}

/// The sign over a stopped game (paused, or in the background): the picture dimmed, "Paused"
/// large in the game's font in the middle, and how to go on below it.
namespace pause_overlay {

/// A new autoreleased overlay covering the visible area, or null (logged) without the font.
engine::Node* create();

}  // namespace pause_overlay
