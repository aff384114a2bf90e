/*
 * Turns the query of a web address into command-line arguments. toArguments cuts the query at '&',
 * and each part goes through toArgument, which splits it at '=' and has unescape decode both
 * sides. Splitting comes before decoding, so an escaped "%26" or "%3D" in a value stays part of
 * that value. The first bad part ends the work and empties the list, so a caller never sees half
 * an address.
 */
#include "AddressOptions.h"

#include <algorithm>

namespace address_options {
namespace {

int hexValue(char digit) {
    if (digit >= '0' && digit <= '9') {
        return digit - '0';
    }
    if (digit >= 'a' && digit <= 'f') {
        return digit - 'a' + 10;
    }
    if (digit >= 'A' && digit <= 'F') {
        return digit - 'A' + 10;
    }
    return -1;
}

// `text` unescaped as the browser's own reading of an address does it; false for a '%'
// not followed by two hexadecimal digits.
bool unescape(const std::string& text, std::string& plain) {
    plain.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            plain += ' ';
        } else if (text[i] != '%') {
            // Bytes other than '+' and '%' pass through unchanged.
            plain += text[i];
        } else if (i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
                   hexValue(text[i + 2]) >= 0) {
            plain += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            return false;
        }
    }
    return true;
}

// One part, "name" or "name=value", as the argument "--name" or "--name=value".
bool toArgument(const std::string& part, std::string& argument, std::string& error) {
    const size_t equals = part.find('=');
    std::string name;
    std::string value;
    // Without '=', substr(0, npos) takes the whole part as the name.
    if (!unescape(part.substr(0, equals), name) ||
        (equals != std::string::npos && !unescape(part.substr(equals + 1), value))) {
        error = "the address option \"" + part + "\" has a broken %-escape";
        return false;
    }
    if (name.empty()) {
        error = "the address option \"" + part + "\" has no name";
        return false;
    }
    // "name=" keeps its '=' and becomes "--name=", an empty value, which is not the same as the
    // bare flag "--name".
    argument = "--" + name + (equals != std::string::npos ? "=" + value : "");
    return true;
}

}  // namespace

bool toArguments(const std::string& query, std::vector<std::string>& arguments,
                 std::string& error) {
    arguments.clear();
    const size_t start = !query.empty() && query[0] == '?' ? 1 : 0;
    // With no '#', npos less start is still far beyond the size, and substr stops at the end.
    const std::string parts = query.substr(start, query.find('#') - start);
    for (size_t at = 0; at <= parts.size();) {
        // The min turns npos into the size; without it, next + 1 would wrap to 0 and the loop
        // would start over.
        const size_t next = std::min(parts.find('&', at), parts.size());
        const std::string part = parts.substr(at, next - at);
        at = next + 1;
        if (part.empty()) {
            continue;
        }
        std::string argument;
        if (!toArgument(part, argument, error)) {
            arguments.clear();
            return false;
        }
        arguments.push_back(argument);
    }
    return true;
}

}  // namespace address_options
