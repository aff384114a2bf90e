#pragma once

#include "OptionValues.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

/// A program's options as one table, each option said once, and all that comes of it: the
/// parser, the usage line and the --help lines (from which help2man makes the manual page),
/// for the program on the desktop and for the page, which reads the same options from its
/// address (AddressOptions.h). No exceptions, nothing but the standard library: the page is
/// built with emscripten too.
///
/// The reading is getopt's long options: `--name VALUE` or `--name=VALUE`, a flag never
/// with a value, `--` ends the options (where the table lists it), and the program takes
/// no other arguments. The first fault ends the reading, in the order of the arguments.
namespace command_line {

/// Which programs take an option (bits of a row's `hosts`).
enum Host : unsigned {
    /// The desktop's programs (build/brimble, build/brimble-kit-demo).
    kDesktop = 1u << 0,
    /// The browser's page, from its address.
    kPage = 1u << 1,
};

/// One option of a program's table: its name, its value, its help line and which hosts take
/// it, and what it does to the program's `Settings`.
template <typename Settings>
struct Option {
    /// "--frame"; "--" for the end of the options.
    const char* name;
    /// What its value is called in the usage and the help ("WxH"); empty for a flag.
    const char* value;
    /// Its line in --help, the manual page and the README's table of options.
    const char* help;
    /// The hosts that take it (Host bits).
    unsigned hosts;
    /// Takes the option's value (empty for a flag) into `settings`; false for a value it
    /// refuses, with `error` saying why in words that follow the option's name ("wants a
    /// whole number, not \"x\""). Null only for "--".
    bool (*apply)(Settings& settings, const std::string& value, std::string& error);
    /// Another name it answers to ("-h"), shown nowhere; null for none.
    const char* alias = nullptr;
};

/// A row's `apply` for a flag: sets the bool member `Flag`.
template <typename Settings, bool Settings::*Flag>
bool setFlag(Settings& settings, const std::string& /*value*/, std::string& /*error*/) {
    settings.*Flag = true;
    return true;
}

/// A row's `apply` for a path: the string member `Path`, never empty.
template <typename Settings, std::string Settings::*Path>
bool setPath(Settings& settings, const std::string& value, std::string& error) {
    return option_values::readPath(value, settings.*Path, error);
}

/// What the reader needs of a row.
struct Spelling {
    std::string name;
    std::string alias;
    bool takesValue = false;
    /// The host reading takes it.
    bool offered = true;
};

/// Reads `arguments` (without the program's name) against `rows`, calling `take` with each
/// option's row and value in order; false, with `error` set, at the first unknown option,
/// stray argument, missing or unwanted value, option of another host, or refusal of `take`.
/// `hostName` names the host reading ("the page") in the refusal of another host's option.
[[nodiscard]] bool read(
    const std::vector<Spelling>& rows, const std::vector<std::string>& arguments,
    const std::string& hostName,
    const std::function<bool(size_t row, const std::string& value, std::string& error)>& take,
    std::string& error);

/// "usage: PROGRAM [--a] [--b VALUE] ...", the rows of `names` and `values` in order.
std::string usageLine(const std::string& program, const std::vector<std::string>& names,
                      const std::vector<std::string>& values);

/// One line a row, "  --name VALUE  help", the help lines lined up two spaces after the
/// longest name.
std::string optionLines(const std::vector<std::string>& names,
                        const std::vector<std::string>& values,
                        const std::vector<std::string>& helps);

/// The name of `host` in messages ("the desktop program", "the page").
std::string hostName(Host host);

/// Parses `arguments` for `host` into `settings` with `table`: see read().
template <typename Settings>
[[nodiscard]] bool parse(const std::vector<Option<Settings>>& table,
                         const std::vector<std::string>& arguments, Host host, Settings& settings,
                         std::string& error) {
    std::vector<Spelling> rows;
    for (const Option<Settings>& option : table) {
        rows.push_back({option.name, option.alias != nullptr ? option.alias : "",
                        *option.value != '\0', (option.hosts & host) != 0});
    }
    return read(
        rows, arguments, hostName(host),
        [&](size_t row, const std::string& value, std::string& problem) {
            return table[row].apply == nullptr || table[row].apply(settings, value, problem);
        },
        error);
}

/// The usage line of `program` for `host`: every option the host takes, in the table's order.
template <typename Settings>
std::string usage(const std::vector<Option<Settings>>& table, const std::string& program,
                  Host host) {
    std::vector<std::string> names;
    std::vector<std::string> values;
    for (const Option<Settings>& option : table) {
        if ((option.hosts & host) != 0) {
            names.emplace_back(option.name);
            values.emplace_back(option.value);
        }
    }
    return usageLine(program, names, values);
}

/// The help lines of the options `host` takes, one a line, in the table's order.
template <typename Settings>
std::string help(const std::vector<Option<Settings>>& table, Host host) {
    std::vector<std::string> names;
    std::vector<std::string> values;
    std::vector<std::string> helps;
    for (const Option<Settings>& option : table) {
        if ((option.hosts & host) != 0) {
            names.emplace_back(option.name);
            values.emplace_back(option.value);
            helps.emplace_back(option.help);
        }
    }
    return optionLines(names, values, helps);
}

}  // namespace command_line
