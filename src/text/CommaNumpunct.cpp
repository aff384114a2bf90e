#include "text/CommaNumpunct.h"

char comma_numpunct::do_thousands_sep() const {
    return ',';
}

std::string comma_numpunct::do_grouping() const {
    // One group size of 3; the standard repeats the last size for every further group.
    return std::string(1, '\3');
}
