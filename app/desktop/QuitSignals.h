#pragma once

/// SIGHUP (the terminal closed) and SIGQUIT end the game as SIGTERM and SIGINT do (SDL turns
/// those two into a quit event): the frame loop stops after its frame, and the exit runs as
/// always (the store closed without its journals, the leaderboard written, a replay's folder
/// removed, the summary printed). By default both would end the process on the spot.
namespace quit_signals {

/// Catches both from now on; call before anything is written.
void install();

/// True once either has come.
bool wasReceived();

}  // namespace quit_signals
