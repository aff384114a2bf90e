#include "FuzzCheck.h"
#include "FuzzQuietLog.h"
#include "engine/io/Image.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// Pictures reach the game from the avatar service and from files a person may swap. Any
// bytes either decode to a picture within the size limits, whose pixels copy back
// exactly, or leave the image empty; nothing faults and nothing is half-filled.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    silenceEngineLog();

    engine::Image image;
    const bool decoded = image.initWithImageData(data, size);
    if (!decoded) {
        FUZZ_CHECK(image.getWidth() == 0 && image.getHeight() == 0 && image.getData() == nullptr);
        return 0;
    }
    const int width = image.getWidth();
    const int height = image.getHeight();
    FUZZ_CHECK(width > 0 && height > 0 && width <= 16384 && height <= 16384);
    FUZZ_CHECK(static_cast<long long>(width) * height <= 64LL * 1024 * 1024);
    FUZZ_CHECK(image.getData() != nullptr);

    // The pixels are whole: every byte is readable (ASan sees any short buffer) and a copy
    // through the raw path holds the same bytes.
    engine::Image copy;
    FUZZ_CHECK(copy.initWithRawData(image.getData(), width, height));
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        FUZZ_CHECK(std::memcmp(copy.getData() + y * row, image.getData() + y * row, row) == 0);
    }
    return 0;
}
