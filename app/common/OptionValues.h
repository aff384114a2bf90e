#pragma once

#include <cstdint>
#include <string>

/// The values options take, read the same way by every program: whole decimal numbers
/// only (no sign, no space, no other text, "0x10" no number), frames as WIDTHxHEIGHT, paths
/// never empty. A reader that refuses a value says why in `error`, words that follow the
/// option's name in a line a person can act on ("wants a whole number above 0, not \"ten\"").
namespace option_values {

/// The largest frame side, in pixels.
constexpr int kLargestFrameSide = 16384;

/// `text` as a whole decimal number of at most `maximum`; false (value untouched) otherwise.
[[nodiscard]] bool readWholeNumber(const std::string& text, uint64_t maximum, uint64_t& value);

/// A count above 0 that fits an unsigned int (a number of frames).
[[nodiscard]] bool readCount(const std::string& text, unsigned int& count, std::string& error);

/// Any whole number of 64 bits (a seed).
[[nodiscard]] bool readNumber(const std::string& text, uint64_t& number, std::string& error);

/// WIDTHxHEIGHT in pixels, each from 1 to kLargestFrameSide ("720x1280").
[[nodiscard]] bool readFrame(const std::string& text, int& width, int& height, std::string& error);

/// A path, which may be anything but empty.
[[nodiscard]] bool readPath(const std::string& text, std::string& path, std::string& error);

}  // namespace option_values
