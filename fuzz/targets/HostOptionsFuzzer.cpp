#include "AddressOptions.h"
#include "FuzzCheck.h"
#include "HostOptions.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A command line is any words at all (NUL-separated here), and a page's address any text.
// Each word is taken or the whole line is refused with a reason; what is taken is always in
// range.
namespace {

void checkParsed(const std::vector<std::string>& arguments, command_line::Host host) {
    HostOptions options;
    if (!options.parse(arguments, host)) {
        FUZZ_CHECK(!options.getError().empty());
        return;
    }
    FUZZ_CHECK(options.getError().empty());
    FUZZ_CHECK(options.frameWidth >= 1 && options.frameWidth <= 16384);
    FUZZ_CHECK(options.frameHeight >= 1 && options.frameHeight <= 16384);
    for (const std::string* path : {&options.dataDirectory, &options.assetDirectory,
                                    &options.scriptPath, &options.screenshotPath}) {
        FUZZ_CHECK(path->find('\0') == std::string::npos);
        FUZZ_CHECK(host == command_line::kDesktop || path->empty());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> arguments(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\0') {
            arguments.emplace_back();
        } else {
            arguments.back().push_back(static_cast<char>(data[i]));
        }
    }
    checkParsed(arguments, command_line::kDesktop);
    std::vector<std::string> fromAddress;
    std::string error;
    if (address_options::toArguments(std::string(reinterpret_cast<const char*>(data), size),
                                     fromAddress, error)) {
        FUZZ_CHECK(error.empty());
        checkParsed(fromAddress, command_line::kPage);
    } else {
        FUZZ_CHECK(!error.empty() && fromAddress.empty());
    }
    return 0;
}
