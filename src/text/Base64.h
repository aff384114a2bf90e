#pragma once

#include <string>

// Base64 with the standard alphabet "A-Z a-z 0-9 + /" and '=' as the pad character.
// Both functions are pure and never fail: the decoder returns the bytes of the valid
// leading part of its input, possibly none.
namespace util {

/// The padded Base64 text of `length` bytes read from `bytes` (no line breaks).
std::string base64_encode(const unsigned char* bytes, unsigned int length);

/// The bytes encoded by the leading Base64 part of `text`. Reading stops at the first '=',
/// at the first byte outside the alphabet (blank, line break, '-', '_', ...) or at the end;
/// padding is optional, and a single trailing character gives no byte.
std::string base64_decode(const std::string& text);

}  // namespace util
