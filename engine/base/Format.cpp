/*
 * Measures a printf-style message first and then writes it into a buffer of exactly that size; a
 * null format, an empty result or a formatting error gives an empty string.
 */
#include "engine/base/Format.h"

#include <cstdio>
#include <vector>

namespace engine {

std::string formatV(const char* format, va_list args) {
    if (format == nullptr) {
        return {};
    }
    // vsnprintf uses up the va_list it reads, so measuring works on a copy and args stays fresh
    // for the writing pass.
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length <= 0) {
        return {};
    }
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    return std::string(buffer.data(), static_cast<size_t>(length));
}

std::string format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = formatV(format, args);
    va_end(args);
    return text;
}

}  // namespace engine
