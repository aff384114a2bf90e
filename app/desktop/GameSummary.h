#pragma once

#include <optional>
#include <string>

/// The game's part of the host's summary line: what is on the screen when the run ends.
struct GameSummary {
    /// The profile directory chosen at launch; empty when no profile served the frame.
    std::optional<std::string> profile;
    /// "home" or "game" (the scene being shown, or faded to); empty before the first scene.
    std::string scene;
    /// The game layer's state: "Init", "Playing" or "Over" ("Init" without a game).
    std::string state = "Init";
    int score = 0;
    int best = 0;
    /// The egg's state name ("Ready", "Jumping", ...); empty without a game.
    std::optional<std::string> egg;
};

/// Reads the summary from the running game.
GameSummary collectGameSummary();

/// The name of an egg state as the summary writes it.
const char* eggStateName(int state);
