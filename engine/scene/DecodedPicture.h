#pragma once

#include "engine/base/PicturePart.h"
#include "engine/sdl/TextureHandle.h"

#include <string>
#include <vector>

namespace engine {

/// A picture decoded as the texture cache decodes it: RGBA8888 pixels, where they lie in the
/// file, and what the file gave before they were shrunk (shrinkToHeld()).
struct DecodedPicture {
    std::vector<unsigned char> rgba;
    /// The pixels `rgba` holds.
    int wide = 0;
    int high = 0;
    /// The pixels decoded from the file (the part's, for a part): `wide` × `high` until
    /// the picture is shrunk.
    int decodedWide = 0;
    int decodedHigh = 0;
    PartPlacement placement;

    bool isShrunk() const { return wide != decodedWide || high != decodedHigh; }
};

/// `part` of the picture file at `path` decoded through Image, the one guarded decode (a
/// damaged or cut-short file is refused there, in one line that names it). Any thread.
[[nodiscard]] bool decodePicture(const std::string& path, const PicturePart& part,
                                 DecodedPicture& picture);

/// What a picture measures by its folder's list of sizes, in pixels; zeros when the list
/// does not name it (it measures the pixels of its file).
struct ListedSize {
    int wide = 0;
    int high = 0;
};

/// How `picture`, decoded, is held: it measures `listed` (else its file's pixels), shows
/// the part it was decoded from in what the whole file measures, and holds no more than
/// `heldPerMeasured` pixels per measured pixel (0: every pixel). Any thread.
PictureFit pictureFitFor(const DecodedPicture& picture, const ListedSize& listed,
                         float heldPerMeasured);

/// `picture` shrunk to the pixels `fit` holds, with the area filter a TextureHandle
/// shrinks with, so that the handle made from it has nothing left to shrink: for a thread
/// that decodes ahead. False, the picture untouched, when it cannot be shrunk.
[[nodiscard]] bool shrinkToHeld(DecodedPicture& picture, const PictureFit& fit);

/// True when `picture` is held as `fit` asks: not shrunk yet (the handle shrinks it), or
/// shrunk to exactly the pixels `fit` holds. A picture shrunk ahead for another screen
/// scale is not.
bool isHeldAs(const DecodedPicture& picture, const PictureFit& fit);

}  // namespace engine
