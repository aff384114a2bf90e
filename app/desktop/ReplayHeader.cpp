/*
 * Converts the start conditions of a recording between text and optional fields. parseLine takes
 * one line already split into words and fills the field it names; a field that is set marks its
 * name as used, so one object must take all the lines of a file for repeats to be caught. format
 * writes the set fields back in the same name and value form.
 */
#include "ReplayHeader.h"

#include <cerrno>
#include <cstdlib>

namespace {

bool parseWhole(const std::string& word, uint64_t maximum, uint64_t& value) {
    // Digits only, since strtoull would also accept leading blanks, a sign or trailing text.
    // Twenty digits are enough for the largest 64-bit value, 18446744073709551615.
    if (word.empty() || word.size() > 20 ||
        word.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    // strtoull sets errno on overflow but does not clear it on success, so a stale error would
    // refuse a good number. Twenty nines pass the length check and are caught here.
    errno = 0;
    const unsigned long long parsed = std::strtoull(word.c_str(), nullptr, 10);
    if (errno != 0 || parsed > maximum) {
        return false;
    }
    value = parsed;
    return true;
}

}  // namespace

ReplayHeader::Line ReplayHeader::parseLine(const std::vector<std::string>& words,
                                           std::string& error) {
    if (words.empty()) {
        return Line::NotHeader;
    }
    const std::string& name = words[0];
    const bool known = name == "seed" || name == "frame" || name == "hour" || name == "best" ||
                       name == "music" || name == "sound";
    if (!known) {
        return Line::NotHeader;
    }
    if (words.size() != 2) {
        error = name + " takes one value";
        return Line::Bad;
    }
    const std::string& value = words[1];
    const auto twice = [&](bool isSet) {
        if (isSet) {
            error = name + " is given twice";
        }
        return isSet;
    };
    uint64_t number = 0;
    if (name == "seed") {
        if (twice(seed.has_value())) {
            return Line::Bad;
        }
        if (!parseWhole(value, UINT64_MAX, number)) {
            error = "seed wants a whole number";
            return Line::Bad;
        }
        seed = number;
    } else if (name == "frame") {
        // The width stands for both dimensions, as the two are set together.
        if (twice(frameWidth.has_value())) {
            return Line::Bad;
        }
        // For 720x1280 the x is at index 3, giving 720 and 1280; a second x would fall into the
        // height and fail its digit check.
        const size_t x = value.find('x');
        uint64_t w = 0;
        uint64_t h = 0;
        if (x == std::string::npos || !parseWhole(value.substr(0, x), 16384, w) ||
            !parseWhole(value.substr(x + 1), 16384, h) || w == 0 || h == 0) {
            error = "frame wants WIDTHxHEIGHT in pixels (1 to 16384)";
            return Line::Bad;
        }
        frameWidth = static_cast<int>(w);
        frameHeight = static_cast<int>(h);
    } else if (name == "hour" || name == "best") {
        std::optional<int>& field = name == "hour" ? hour : best;
        if (twice(field.has_value())) {
            return Line::Bad;
        }
        // The upper bounds also keep the cast to int below from overflowing.
        const uint64_t maximum = name == "hour" ? 23 : INT32_MAX;
        if (!parseWhole(value, maximum, number)) {
            error = name + (name == "hour" ? " wants a whole number from 0 to 23"
                                           : " wants a whole number from 0");
            return Line::Bad;
        }
        field = static_cast<int>(number);
    } else {
        std::optional<bool>& field = name == "music" ? music : sound;
        if (twice(field.has_value())) {
            return Line::Bad;
        }
        if (value != "on" && value != "off") {
            error = name + " wants on or off";
            return Line::Bad;
        }
        field = value == "on";
    }
    return Line::Parsed;
}

std::string ReplayHeader::format() const {
    std::string text;
    if (seed) {
        text += "seed " + std::to_string(*seed) + "\n";
    }
    if (frameWidth && frameHeight) {
        text += "frame " + std::to_string(*frameWidth) + "x" + std::to_string(*frameHeight) + "\n";
    }
    if (hour) {
        text += "hour " + std::to_string(*hour) + "\n";
    }
    if (best) {
        text += "best " + std::to_string(*best) + "\n";
    }
    if (music) {
        text += std::string("music ") + (*music ? "on" : "off") + "\n";
    }
    if (sound) {
        text += std::string("sound ") + (*sound ? "on" : "off") + "\n";
    }
    return text;
}
