#pragma once

#include <string>
#include <vector>

/// The page's options, given in its address (index.html?autoplay&seed=5&frame=1080x1920):
/// each part between '&' is an option named without its dashes, alone for a flag or with its
/// value after '=', escaped as addresses are ("%2F", '+' for a space). They become the
/// arguments a command line would hold, so the one option table checks them as it checks
/// the desktop's (HostOptions::parse(arguments, command_line::kPage)).
namespace address_options {

/// The arguments of `query`, what follows the '?' of an address (the '?' itself may lead;
/// a '#' ends it): "autoplay&seed=5" gives {"--autoplay", "--seed=5"}. Empty parts are
/// skipped. False, with `error` naming the part, for a part without a name or with a broken
/// escape.
[[nodiscard]] bool toArguments(const std::string& query, std::vector<std::string>& arguments,
                               std::string& error);

}  // namespace address_options
