#pragma once

#include <string>

namespace engine {

/// Converts UTF-8 text to UTF-16 (surrogate pairs above U+FFFF). Returns false, and leaves
/// `out` empty, when `utf8` is not valid UTF-8 (bad bytes, overlong forms, surrogates,
/// code points above U+10FFFF, a truncated sequence).
[[nodiscard]] bool utf8ToUtf16(const std::string& utf8, std::u16string& out);

/// Converts UTF-16 text back to UTF-8. Returns false, and leaves `out` empty, on an
/// unpaired surrogate.
[[nodiscard]] bool utf16ToUtf8(const std::u16string& utf16, std::string& out);

}  // namespace engine
