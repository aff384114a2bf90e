/*
 * Turns option text into numbers, frame sizes and paths, or into words that say what was wanted.
 * The number readers all rest on readWholeNumber, which checks the form and the upper bound;
 * readCount and readFrame add the rule against 0. Results are written only once the whole text is
 * accepted, so a caller's defaults survive a refusal.
 */
#include "OptionValues.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

namespace option_values {
namespace {

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

}  // namespace

bool readWholeNumber(const std::string& text, uint64_t maximum, uint64_t& value) {
    // Twenty digits hold every 64-bit number; a longer one is out of range however it reads.
    if (text.empty() || text.size() > 20 ||
        text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    // strtoull sets errno on overflow but does not clear it on success. Twenty digits can still
    // overflow, as 99999999999999999999 does.
    errno = 0;
    char* end = nullptr;
    const unsigned long long parsed = std::strtoull(text.c_str(), &end, 10);
    if (errno != 0 || end == nullptr || *end != '\0' || parsed > maximum) {
        return false;
    }
    value = parsed;
    return true;
}

bool readCount(const std::string& text, unsigned int& count, std::string& error) {
    uint64_t value = 0;
    if (!readWholeNumber(text, std::numeric_limits<unsigned int>::max(), value) || value == 0) {
        error = "wants a whole number above 0, not " + quoted(text);
        return false;
    }
    count = static_cast<unsigned int>(value);
    return true;
}

bool readNumber(const std::string& text, uint64_t& number, std::string& error) {
    if (!readWholeNumber(text, std::numeric_limits<uint64_t>::max(), number)) {
        error = "wants a whole number, not " + quoted(text);
        return false;
    }
    return true;
}

bool readFrame(const std::string& text, int& width, int& height, std::string& error) {
    // Split at the first 'x': "720x1280" gives "720" and "1280", while "1x2x3" leaves "2x3", which
    // is no number.
    const size_t x = text.find('x');
    uint64_t w = 0;
    uint64_t h = 0;
    if (x == std::string::npos || !readWholeNumber(text.substr(0, x), kLargestFrameSide, w) ||
        !readWholeNumber(text.substr(x + 1), kLargestFrameSide, h) || w == 0 || h == 0) {
        error = "wants WIDTHxHEIGHT in pixels (1 to " + std::to_string(kLargestFrameSide) +
                "), not " + quoted(text);
        return false;
    }
    // The casts cannot lose anything, as both sides are at most kLargestFrameSide.
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool readPath(const std::string& text, std::string& path, std::string& error) {
    // Only emptiness is checked here, not whether the path exists.
    if (text.empty()) {
        error = "needs a non-empty path";
        return false;
    }
    path = text;
    return true;
}

}  // namespace option_values
