// The picture work of a start-up, on the game's own art as the build renders it: the
// iphone5 folder's sky (opaque, 644 x 1440) and logo (see-through, 580 x 290), decoded from
// their files, whole and in the part a background keeps, and shrunk by the ratio a 1080-pixel
// display's full screen asks of them (603 / 640).

#include "engine/base/AreaScale.h"
#include "engine/base/PicturePart.h"
#include "engine/io/Image.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

using namespace engine;

namespace {

const std::string kFolder = std::string(BRIMBLE_ASSETS_DIR) + "/iphone5/";
constexpr double kScreenRatio = 603.0 / 640.0;

struct Decoded {
    std::vector<unsigned char> rgba;
    int wide = 0;
    int high = 0;
};

Decoded decode(const std::string& name) {
    Decoded picture;
    Image image;
    if (image.initWithImageFile(kFolder + name)) {
        picture.wide = image.getWidth();
        picture.high = image.getHeight();
        const unsigned char* data = image.getData();
        picture.rgba.assign(data, data + static_cast<size_t>(picture.wide) * picture.high * 4);
    }
    return picture;
}

void BM_Decode(benchmark::State& state, const std::string& name, PicturePart part) {
    for (auto _ : state) {
        Image image;
        if (!image.initWithImageFile(kFolder + name, part)) {
            state.SkipWithError(("cannot decode " + kFolder + name).c_str());
            return;
        }
        benchmark::DoNotOptimize(image.getData());
    }
}

void BM_Shrink(benchmark::State& state, const std::string& name) {
    const Decoded picture = decode(name);
    if (picture.rgba.empty()) {
        state.SkipWithError(("cannot decode " + kFolder + name).c_str());
        return;
    }
    const int toWide = static_cast<int>(std::lround(picture.wide * kScreenRatio));
    const int toHigh = static_cast<int>(std::lround(picture.high * kScreenRatio));
    std::vector<unsigned char> out(static_cast<size_t>(toWide) * toHigh * 4);
    for (auto _ : state) {
        if (!shrinkRgbaByArea(picture.rgba.data(), picture.wide, picture.high, toWide, toHigh,
                              out.data())) {
            state.SkipWithError("shrink refused");
            return;
        }
        benchmark::DoNotOptimize(out.data());
    }
}

}  // namespace

// The home screen's sky at a 603 x 1072 frame keeps its middle 0.79 of the height.
BENCHMARK_CAPTURE(BM_Decode, sky_whole, std::string("bg_1.png"), PicturePart{})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Decode, sky_part, std::string("bg_1.png"), PicturePart{1.0f, 0.79f})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Decode, logo, std::string("logo.png"), PicturePart{})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Shrink, sky, std::string("bg_1.png"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Shrink, logo, std::string("logo.png"))->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
