/*
 * Prepares a picture file's pixels for a texture without making the texture. decodePicture() reads
 * them, pictureFitFor() works out what they measure, and shrinkToHeld() cuts them down to what
 * that fit holds. isHeldAs() then tells whether a shrunk picture suits a given fit.
 */
#include "engine/scene/DecodedPicture.h"

#include "engine/base/AreaScale.h"
#include "engine/io/Image.h"

#include <utility>

namespace engine {

bool decodePicture(const std::string& path, const PicturePart& part, DecodedPicture& picture) {
    Image image;
    if (!image.initWithImageFile(path, part)) {
        return false;
    }
    // Both sizes start equal, which is what isShrunk() reads as not shrunk.
    picture.wide = picture.decodedWide = image.getWidth();
    picture.high = picture.decodedHigh = image.getHeight();
    picture.placement = image.getPlacement();
    picture.rgba = image.takeData();
    return true;
}

PictureFit pictureFitFor(const DecodedPicture& picture, const ListedSize& listed,
                         float heldPerMeasured) {
    // The decoded size, not the current one, so the fit comes out the same after shrinking.
    const int wide = picture.decodedWide;
    const int high = picture.decodedHigh;
    const PartPlacement& placement = picture.placement;
    PictureFit fit;
    // Said outright even where it is the file's own size, so that pixels shrunk before the
    // handle takes them still measure what the file does.
    fit.measuresWide = listed.wide > 0 ? listed.wide : wide;
    fit.measuresHigh = listed.high > 0 ? listed.high : high;
    fit.heldPerMeasured = heldPerMeasured;
    // The file's sides are divisors below, so both must be above 0.
    if (placement.fileWide > 0 && placement.fileHigh > 0 &&
        (wide != placement.fileWide || high != placement.fileHigh)) {
        // A part: where it lies in what the whole picture measures.
        fit.measuresWide = listed.wide > 0 ? listed.wide : placement.fileWide;
        fit.measuresHigh = listed.high > 0 ? listed.high : placement.fileHigh;
        const float x =
            static_cast<float>(fit.measuresWide) / static_cast<float>(placement.fileWide);
        const float y =
            static_cast<float>(fit.measuresHigh) / static_cast<float>(placement.fileHigh);
        // For a file 200 wide listed as 100, x is 0.5: a part at left 40, 60 wide, lies at 20 and
        // is 30 wide.
        fit.partLeft = static_cast<float>(placement.left) * x;
        fit.partTop = static_cast<float>(placement.top) * y;
        fit.partWide = static_cast<float>(wide) * x;
        fit.partHigh = static_cast<float>(high) * y;
    }
    return fit;
}

bool shrinkToHeld(DecodedPicture& picture, const PictureFit& fit) {
    const TextureHandle::HeldSize held =
        TextureHandle::heldSizeFor(fit, picture.wide, picture.high);
    if (held.wide == picture.wide && held.high == picture.high) {
        return true;
    }
    // Four bytes per pixel, widened before multiplying so that the product does not overflow int.
    const size_t bytes = static_cast<size_t>(picture.wide) * static_cast<size_t>(picture.high) * 4;
    if (picture.rgba.size() < bytes) {
        return false;
    }
    // Filled apart from the picture, so a failed shrink leaves it as it was.
    std::vector<unsigned char> smaller;
    if (!shrinkRgbaByArea(picture.rgba.data(), picture.wide, picture.high, held.wide, held.high,
                          smaller)) {
        return false;
    }
    picture.rgba = std::move(smaller);
    picture.wide = held.wide;
    picture.high = held.high;
    return true;
}

bool isHeldAs(const DecodedPicture& picture, const PictureFit& fit) {
    if (!picture.isShrunk()) {
        return true;
    }
    // Worked out from the decoded size: a picture decoded at 400 × 200 and shrunk to 200 × 100
    // fails a fit that holds 300 × 150.
    const TextureHandle::HeldSize held =
        TextureHandle::heldSizeFor(fit, picture.decodedWide, picture.decodedHigh);
    return held.wide == picture.wide && held.high == picture.high;
}

}  // namespace engine
