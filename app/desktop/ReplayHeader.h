#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// The lines a replay (--record FILE) starts with, before its timed input: what the game
/// needs to play again exactly as it went. Each is a name and a value, without a frame:
///
///   seed N        the seed of the random numbers
///   frame WxH     the emulated screen, pixels
///   hour H        the local hour (0 to 23) the sky followed
///   best N        the best score stored when the game started
///   music on|off  the music switch stored then
///   sound on|off  the sound switch stored then
///
/// An input script may carry them too; --script reads and ignores them, --replay applies them.
struct ReplayHeader {
    std::optional<uint64_t> seed;
    std::optional<int> frameWidth;
    std::optional<int> frameHeight;
    std::optional<int> hour;
    std::optional<int> best;
    std::optional<bool> music;
    std::optional<bool> sound;

    enum class Line { NotHeader, Parsed, Bad };

    /// Reads one line's `words`: NotHeader when the first word names no header field; Bad,
    /// with `error` saying why, when it does but its value is wrong or given twice.
    Line parseLine(const std::vector<std::string>& words, std::string& error);

    /// The header's lines, one a field that is set, in the order above.
    std::string format() const;
};
