#include "FuzzCheck.h"
#include "text/StringUtil.h"

#include <utf8.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

// stringLength takes any bytes; characterCount counts valid text and throws one of
// UTF8-CPP's exceptions, never anything else, on invalid text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const int length = vesk::StringUtil::stringLength(text);
    FUZZ_CHECK(length >= 0 && static_cast<std::size_t>(length) <= size);

    const bool valid = utf8::is_valid(text.begin(), text.end());
    try {
        const int count = vesk::StringUtil::characterCount(text);
        FUZZ_CHECK(valid);
        FUZZ_CHECK(count >= 0 && static_cast<std::size_t>(count) <= size);
        const auto blanks = std::count(text.begin(), text.end(), ' ');
        FUZZ_CHECK(count + blanks == utf8::distance(text.begin(), text.end()));
    } catch (const utf8::exception&) {
        FUZZ_CHECK(!valid);
    }
    return 0;
}
