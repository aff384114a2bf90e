#include "engine/base/AreaScale.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine {
namespace {

/// The source pixels one pixel of the result covers along an axis, and how much of each.
struct Span {
    int first = 0;
    int count = 0;
    size_t weights = 0;  // index of the first weight
};

struct Axis {
    std::vector<Span> spans;
    std::vector<float> weights;
};

// Pixel d of `to` covers source pixels [d * from / to, (d + 1) * from / to); each source
// pixel weighs the length it shares with that range, over the range's length.
Axis spansOf(int from, int to) {
    Axis axis;
    axis.spans.resize(static_cast<size_t>(to));
    const double step = static_cast<double>(from) / static_cast<double>(to);
    for (int d = 0; d < to; ++d) {
        const double start = d * step;
        const double end = d + 1 == to ? from : (d + 1) * step;
        const int first = static_cast<int>(std::floor(start));
        const int last = std::min(from, static_cast<int>(std::ceil(end)));
        Span& span = axis.spans[static_cast<size_t>(d)];
        span.first = first;
        span.weights = axis.weights.size();
        for (int i = first; i < last; ++i) {
            const double covered = std::min<double>(i + 1, end) - std::max<double>(i, start);
            if (covered > 1e-9) {
                axis.weights.push_back(static_cast<float>(covered / (end - start)));
                ++span.count;
            } else if (span.count == 0) {
                ++span.first;
            }
        }
    }
    return axis;
}

// A pixel's channels as one vector (four lanes: the compiler's SIMD on every target).
using Pixel = float __attribute__((vector_size(16)));

// Alpha-weighted colours back to plain channels, rounded up by a half (the byte conversion
// then cuts) and at most 255: still floats, so that a whole row goes to bytes in one
// vectorised loop.
Pixel unweighted(const Pixel& sum) {
    if (!(sum[3] > 0.0f)) {
        return Pixel{0.0f, 0.0f, 0.0f, 0.0f};
    }
    const float unweight = 1.0f / sum[3];
    const Pixel plain = sum * Pixel{unweight, unweight, unweight, 1.0f} + 0.5f;
    return plain > 255.0f ? Pixel{255.0f, 255.0f, 255.0f, 255.0f} : plain;
}

// One row of alpha-weighted sums, shrunk across into `rgba`; `plain` holds a row of the
// result as floats on the way.
void storeRow(const std::vector<Pixel>& sums, const Axis& across, std::vector<Pixel>& plain,
              unsigned char* rgba) {
    for (size_t d = 0; d < across.spans.size(); ++d) {
        const Span& pixels = across.spans[d];
        Pixel sum{0.0f, 0.0f, 0.0f, 0.0f};
        for (int k = 0; k < pixels.count; ++k) {
            sum += across.weights[pixels.weights + static_cast<size_t>(k)] *
                   sums[static_cast<size_t>(pixels.first) + static_cast<size_t>(k)];
        }
        plain[d] = unweighted(sum);
    }
    // A plain loop over the row's channels, which the compilers vectorise.
    const float* channels = reinterpret_cast<const float*>(plain.data());
    for (size_t i = 0; i < plain.size() * 4; ++i) {
        rgba[i] = static_cast<unsigned char>(static_cast<int>(channels[i]));
    }
}

}  // namespace

bool shrinkRgbaByArea(const unsigned char* rgba, int wide, int high, int toWide, int toHigh,
                      std::vector<unsigned char>& out) {
    out.assign(
        static_cast<size_t>(std::max(0, toWide)) * static_cast<size_t>(std::max(0, toHigh)) * 4, 0);
    if (!shrinkRgbaByArea(rgba, wide, high, toWide, toHigh, out.data())) {
        out.clear();
        return false;
    }
    return true;
}

bool shrinkRgbaByArea(const unsigned char* rgba, int wide, int high, int toWide, int toHigh,
                      unsigned char* out) {
    if (rgba == nullptr || out == nullptr || wide <= 0 || high <= 0 || toWide <= 0 || toHigh <= 0 ||
        toWide > wide || toHigh > high) {
        return false;
    }
    if (toWide == wide && toHigh == high) {
        std::copy(rgba, rgba + static_cast<size_t>(wide) * static_cast<size_t>(high) * 4, out);
        return true;
    }
    const Axis across = spansOf(wide, toWide);
    const Axis down = spansOf(high, toHigh);
    // Each source row is weighted by its alpha once, then added to the rows of the result it
    // covers; shrinking, a source row covers at most two of them, so two rows are summed at
    // a time. A finished row is shrunk across and stored.
    const auto width = static_cast<size_t>(wide);
    std::vector<Pixel> source(width);
    std::vector<Pixel> sums[2] = {std::vector<Pixel>(width), std::vector<Pixel>(width)};
    std::vector<Pixel> plain(static_cast<size_t>(toWide));
    int finished = 0;  // rows of the result stored so far
    for (int y = 0; y < high; ++y) {
        const unsigned char* row = rgba + static_cast<size_t>(y) * width * 4;
        // Plain loops over the row's bytes and pixels, which the compilers vectorise.
        float* channels = reinterpret_cast<float*>(source.data());
        for (size_t i = 0; i < width * 4; ++i) {
            channels[i] = row[i];
        }
        for (Pixel& pixel : source) {
            pixel *= Pixel{pixel[3], pixel[3], pixel[3], 1.0f};
        }
        for (int d = finished; d < std::min(finished + 2, toHigh); ++d) {
            const Span& rows = down.spans[static_cast<size_t>(d)];
            if (y < rows.first || y >= rows.first + rows.count) {
                continue;
            }
            const float weight = down.weights[rows.weights + static_cast<size_t>(y - rows.first)];
            std::vector<Pixel>& sum = sums[d % 2];
            for (size_t x = 0; x < width; ++x) {
                sum[x] += weight * source[x];
            }
        }
        const Span& current = down.spans[static_cast<size_t>(finished)];
        if (y + 1 == current.first + current.count) {
            std::vector<Pixel>& sum = sums[finished % 2];
            storeRow(sum, across, plain, out + static_cast<size_t>(finished) * toWide * 4);
            std::fill(sum.begin(), sum.end(), Pixel{0.0f, 0.0f, 0.0f, 0.0f});
            if (++finished == toHigh) {
                break;
            }
        }
    }
    return true;
}

}  // namespace engine
