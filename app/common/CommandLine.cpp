/*
 * Reads arguments against a table of option rows and lays out the usage and help text. read()
 * walks the arguments once, splits each at its first '=', finds its row by name or alias, settles
 * whether a value belongs to it, and hands row and value to `take`. Options are therefore applied
 * as they are met, and those before a fault have already taken effect when it returns false. The
 * text functions work on parallel lists, one entry a row, which must have equal lengths.
 */
#include "CommandLine.h"

#include <algorithm>
#include <optional>

namespace command_line {
namespace {

constexpr const char* kEndOfOptions = "--";

bool startsWith(const std::string& text, const char* prefix) {
    // Searching backwards from position 0 can only match at the start, so the rest of the text is
    // not scanned.
    return text.rfind(prefix, 0) == 0;
}

// The row spelt `name`, or rows.size() for none.
size_t rowNamed(const std::vector<Spelling>& rows, const std::string& name) {
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].name == name || (!rows[i].alias.empty() && rows[i].alias == name)) {
            return i;
        }
    }
    return rows.size();
}

std::string unknown(const std::string& argument) {
    return (startsWith(argument, "-") ? "unknown option " : "unexpected argument ") + argument;
}

// An argument split at its first '=', for a long option ("--frames=12").
struct Split {
    std::string name;
    std::optional<std::string> value;
};

Split split(const std::string& argument) {
    const size_t equals = argument.find('=');
    // Only arguments with two dashes are split; "-h=1" stays whole and matches no alias "-h".
    if (!startsWith(argument, "--") || equals == std::string::npos) {
        return {argument, std::nullopt};
    }
    return {argument.substr(0, equals), argument.substr(equals + 1)};
}

}  // namespace

bool read(const std::vector<Spelling>& rows, const std::vector<std::string>& arguments,
          const std::string& hostName,
          const std::function<bool(size_t row, const std::string& value, std::string& error)>& take,
          std::string& error) {
    // "--" ends the options only where its row is offered to this host; elsewhere it falls through
    // to the lookup below and is reported as unknown.
    const size_t end = rowNamed(rows, kEndOfOptions);
    const bool endsOptions = end < rows.size() && rows[end].offered;
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (endsOptions && arguments[i] == kEndOfOptions) {
            // The end of the options; the program takes no other arguments.
            if (i + 1 < arguments.size()) {
                error = "unexpected argument " + arguments[i + 1];
                return false;
            }
            return true;
        }
        const Split given = split(arguments[i]);
        // "--=x" also splits to the name "--". Sending it to rows.size() makes it an unknown
        // option instead of a match with the end-of-options row.
        const size_t row = given.name == kEndOfOptions ? rows.size() : rowNamed(rows, given.name);
        if (row == rows.size()) {
            error = unknown(arguments[i]);
            return false;
        }
        if (!rows[row].offered) {
            error = given.name + " is not an option of " + hostName;
            return false;
        }
        std::string value;
        if (rows[row].takesValue) {
            // A value after '=' counts even when empty, so "--data=" reaches `take` with "" and
            // does not swallow the next argument.
            if (given.value) {
                value = *given.value;
            } else if (i + 1 < arguments.size()) {
                // The next argument is the value whatever it looks like: "--data --headless" gives
                // the value "--headless". The increment keeps the loop from reading it again as an
                // option.
                value = arguments[++i];
            } else {
                error = given.name + " needs a value";
                return false;
            }
        } else if (given.value) {
            error = given.name + " takes no value";
            return false;
        }
        std::string problem;
        if (!take(row, value, problem)) {
            // The refusal is worded to follow the name, as in "--frames wants a whole number above
            // 0, not "x"".
            error = given.name + " " + problem;
            return false;
        }
    }
    return true;
}

std::string usageLine(const std::string& program, const std::vector<std::string>& names,
                      const std::vector<std::string>& values) {
    std::string line = "usage: " + program;
    for (size_t i = 0; i < names.size(); ++i) {
        line += " [" + names[i] + (values[i].empty() ? "" : " " + values[i]) + "]";
    }
    return line;
}

std::string optionLines(const std::vector<std::string>& names,
                        const std::vector<std::string>& values,
                        const std::vector<std::string>& helps) {
    std::vector<std::string> spelt;
    size_t width = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        spelt.push_back(names[i] + (values[i].empty() ? "" : " " + values[i]));
        // The width must be known for all rows before the first line can be padded.
        width = std::max(width, spelt.back().size());
    }
    std::string lines;
    for (size_t i = 0; i < spelt.size(); ++i) {
        // The padding is at least two, since no row is wider than width: with 18 for
        // "--draw-every-frame", "--yes" gets 18 + 2 - 5 = 15 spaces.
        lines += "  " + spelt[i] + std::string(width + 2 - spelt[i].size(), ' ') + helps[i] + "\n";
    }
    return lines;
}

std::string hostName(Host host) {
    return host == kPage ? "the page" : "the desktop program";
}

}  // namespace command_line
