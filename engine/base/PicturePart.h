#pragma once

#include <vector>

namespace engine {

/// The middle of a picture, as shares of its width and height (1: all of it): what a
/// picture that never moves can show of itself when it is larger than the screen, so that
/// its pixels beyond the screen's edges need not be held.
struct PicturePart {
    float wideShare = 1.0f;
    float highShare = 1.0f;

    /// True when the part is the whole picture.
    bool isWhole() const { return !(wideShare < 1.0f) && !(highShare < 1.0f); }
};

/// Where the pixels of a part lie in the whole picture: its size, and the first column and
/// row kept.
struct PartPlacement {
    int fileWide = 0;
    int fileHigh = 0;
    int left = 0;
    int top = 0;
};

/// The whole pixels of a `size`-pixel axis that a `share` of it in the middle covers: from
/// `first`, `count` of them, rounded outwards and as many cut from each end, so that the
/// middle stays the middle. A share of 1 or more (or not a number) keeps every pixel; at
/// least one is kept.
void middlePixels(int size, float share, int& first, int& count);

/// Cuts `wide` × `high` RGBA8888 pixels in `rgba` to their middle `part` (middlePixels() on
/// each axis), which `rgba` then holds alone; `placement` says where they lay.
void cutToMiddle(const PicturePart& part, std::vector<unsigned char>& rgba, int& wide, int& high,
                 PartPlacement& placement);

}  // namespace engine
