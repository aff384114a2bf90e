/*
 * Works out which middle pixels of a picture a share of each axis needs, then copies those rows
 * out of the full RGBA buffer into a smaller one that takes its place.
 */
#include "engine/base/PicturePart.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace engine {

void middlePixels(int size, float share, int& first, int& count) {
    first = 0;
    count = std::max(size, 0);
    // The negated test also catches a NaN share, which compares false with everything.
    if (size <= 1 || !(share < 1.0f)) {
        return;
    }
    const double wanted = std::max(0.0, static_cast<double>(share)) * size;
    // As many whole pixels cut from each end as lie wholly outside the share.
    const int cut = static_cast<int>(std::floor((size - wanted) / 2.0));
    // Size 10 with share 0.5 wants 5 and cuts floor(2.5) = 2 from each end, keeping 6 from pixel 2
    // on. The upper bound leaves one or two pixels even for a share of 0.
    first = std::clamp(cut, 0, (size - 1) / 2);
    count = size - 2 * first;
}

void cutToMiddle(const PicturePart& part, std::vector<unsigned char>& rgba, int& wide, int& high,
                 PartPlacement& placement) {
    placement = PartPlacement{wide, high, 0, 0};
    int keptWide = wide;
    int keptHigh = high;
    middlePixels(wide, part.wideShare, placement.left, keptWide);
    middlePixels(high, part.highShare, placement.top, keptHigh);
    if (keptWide == wide && keptHigh == high) {
        return;
    }
    const size_t fileRow = static_cast<size_t>(wide) * 4;
    const size_t keptRow = static_cast<size_t>(keptWide) * 4;
    std::vector<unsigned char> middle(keptRow * static_cast<size_t>(keptHigh));
    for (int y = 0; y < keptHigh; ++y) {
        std::memcpy(middle.data() + keptRow * static_cast<size_t>(y),
                    rgba.data() + fileRow * static_cast<size_t>(placement.top + y) +
                        static_cast<size_t>(placement.left) * 4,
                    keptRow);
    }
    rgba.swap(middle);
    wide = keptWide;
    high = keptHigh;
}

}  // namespace engine
