#pragma once

#include <string>

/// The text the crash-test writer stores beside counter value `value`: its length varies
/// so that the store's pages split and merge while the writer is being killed.
inline std::string writerTextFor(int value) {
    return std::to_string(value) + std::string(static_cast<size_t>(value * 997 % 6000),
                                               static_cast<char>('a' + value % 26));
}
