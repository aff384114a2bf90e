#pragma once

/// ALSA's own diagnostics as log lines. Where there is no sound card, libasound writes a
/// dozen "ALSA lib ..." lines straight to standard error while SDL looks for an audio
/// device; the game then runs silent and says so once. This hands ALSA an error handler of
/// the host's that turns each of its messages into an information line of the log, so they
/// show with --verbose and stay off a quiet terminal.
namespace alsa_messages {

/// Loads libasound (the copy SDL's ALSA driver will use: one per process) and installs the
/// handler; call before the audio device opens. False where there is no libasound, which
/// then has nothing to say either.
bool routeToLog();

}  // namespace alsa_messages
