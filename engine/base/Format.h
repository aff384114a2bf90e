#pragma once

#include <cstdarg>
#include <string>

namespace engine {

/// printf-style formatting into a std::string of any length.
std::string format(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// The va_list form of format().
std::string formatV(const char* format, va_list args);

}  // namespace engine
