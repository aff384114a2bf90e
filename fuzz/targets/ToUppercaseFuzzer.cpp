#include "FuzzCheck.h"
#include "text/StringUtil.h"

#include <utf8.h>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

// Any bytes upper-case to valid UTF-8 of the same length in UTF-16 units, and upper-casing
// twice changes nothing more.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string upper = vesk::StringUtil::toUppercase(text);
    FUZZ_CHECK(utf8::is_valid(upper.begin(), upper.end()));
    FUZZ_CHECK(vesk::StringUtil::stringLength(upper) == vesk::StringUtil::stringLength(text));
    FUZZ_CHECK(vesk::StringUtil::toUppercase(upper) == upper);
    if (utf8::is_valid(text.begin(), text.end())) {
        std::u16string upperUnits;
        std::u16string textUnits;
        utf8::utf8to16(upper.begin(), upper.end(), std::back_inserter(upperUnits));
        utf8::utf8to16(text.begin(), text.end(), std::back_inserter(textUnits));
        FUZZ_CHECK(upperUnits.size() == textUnits.size());
    }
    return 0;
}
