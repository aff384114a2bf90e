#include "FuzzCheck.h"
#include "text/StringUtil.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The first byte tells how many of the following bytes form the delimiter set; the rest is
// the text. Words are never empty, hold no delimiter byte, and together with the delimiter
// bytes make up the whole text. adjustString gets the same text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    std::size_t delimiterCount = data[0] % 8;
    ++data;
    --size;
    if (delimiterCount > size) {
        delimiterCount = size;
    }
    const std::string delimiters(reinterpret_cast<const char*>(data), delimiterCount);
    const std::string text(reinterpret_cast<const char*>(data + delimiterCount),
                           size - delimiterCount);

    std::size_t covered = 0;
    for (char byte : text) {
        covered += delimiters.find(byte) != std::string::npos;
    }
    for (const std::string& word : vesk::StringUtil::splitString(text, delimiters)) {
        FUZZ_CHECK(!word.empty());
        FUZZ_CHECK(word.find_first_of(delimiters) == std::string::npos);
        covered += word.size();
    }
    FUZZ_CHECK(covered == text.size());

    const std::string adjusted = vesk::StringUtil::adjustString(text);
    FUZZ_CHECK(text.size() < 23 ? adjusted == text : adjusted.size() <= text.size() + 1);
    return 0;
}
