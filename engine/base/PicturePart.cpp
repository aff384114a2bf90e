#include "engine/base/PicturePart.h"

#include <algorithm>
#include <cmath>

namespace engine {

void middlePixels(int size, float share, int& first, int& count) {
    first = 0;
    count = std::max(size, 0);
    if (size <= 1 || !(share < 1.0f)) {
        return;
    }
    const double wanted = std::max(0.0, static_cast<double>(share)) * size;
    // As many whole pixels cut from each end as lie wholly outside the share.
    const int cut = static_cast<int>(std::floor((size - wanted) / 2.0));
    first = std::clamp(cut, 0, (size - 1) / 2);
    count = size - 2 * first;
}

}  // namespace engine
