#include "FuzzCheck.h"
#include "text/StringUtil.h"

#include <utf8.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>

// The first four bytes are the length to cut to (any int, negative ones included), the rest
// is the text. A text that is short enough comes back byte for byte; a longer one comes
// back as valid UTF-8 of at most that many UTF-16 units, followed by "...".
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::int32_t maxLength = 0;
    if (size >= sizeof maxLength) {
        std::memcpy(&maxLength, data, sizeof maxLength);
        data += sizeof maxLength;
        size -= sizeof maxLength;
    }
    // Keep most lengths near the size of the text, where cuts happen.
    if (maxLength > 0) {
        maxLength %= 512;
    }
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string cut = vesk::StringUtil::cutString(text, maxLength);
    if (cut == text) {
        return 0;
    }
    FUZZ_CHECK(maxLength >= 0);
    FUZZ_CHECK(cut.size() >= 3 && cut.compare(cut.size() - 3, 3, "...") == 0);
    const std::string kept = cut.substr(0, cut.size() - 3);
    FUZZ_CHECK(utf8::is_valid(kept.begin(), kept.end()));
    std::u16string units;
    utf8::utf8to16(kept.begin(), kept.end(), std::back_inserter(units));
    const auto keptUnits = static_cast<std::int64_t>(units.size());
    FUZZ_CHECK(keptUnits <= maxLength && keptUnits + 1 >= maxLength);
    return 0;
}
