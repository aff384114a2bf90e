#include "FuzzCheck.h"
#include "text/Base64.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Any bytes decode without a fault; what they decode to encodes back to text that decodes to
// the same bytes; and the input itself, taken as bytes, survives an encode and decode.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string decoded = util::base64_decode(text);
    FUZZ_CHECK(decoded.size() <= size / 4 * 3 + 2);

    const std::string again =
        util::base64_encode(reinterpret_cast<const unsigned char*>(decoded.data()),
                            static_cast<unsigned int>(decoded.size()));
    FUZZ_CHECK(util::base64_decode(again) == decoded);

    const std::string encoded = util::base64_encode(data, static_cast<unsigned int>(size));
    FUZZ_CHECK(encoded.size() == (size + 2) / 3 * 4);
    FUZZ_CHECK(util::base64_decode(encoded) == text);
    return 0;
}
