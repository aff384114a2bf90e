#pragma once

#include <locale>
#include <string>

/// Numeric punctuation that groups digits in threes from the right with ',' between groups.
/// A locale built with it owns it: `std::locale(base, new comma_numpunct)`.
class comma_numpunct : public std::numpunct<char> {
protected:
    /// The thousands separator: ','.
    char do_thousands_sep() const override;

    /// Groups of three digits, the last size repeating.
    std::string do_grouping() const override;
};
