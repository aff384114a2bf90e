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
// Colours are held weighted by the pixel's alpha as a share of 255, and the alpha lane
// holds that share: an opaque pixel is weighted by exactly 1, so its row needs no work.
using Pixel = float __attribute__((vector_size(16)));

/// An axis's weights padded to the widest span, so that every pixel of the result is a
/// sum of the same number of source pixels, with no loop of its own to run.
struct Taps {
    int count = 0;
    std::vector<int> first;
    std::vector<float> weights;  // `count` for each pixel of the result
};

// A span near the end is moved left rather than read past the row; its own weights move
// right by as much, and the pixels it does not cover weigh 0.
Taps tapsOf(const Axis& axis, int from) {
    Taps taps;
    for (const Span& span : axis.spans) {
        taps.count = std::max(taps.count, span.count);
    }
    taps.first.resize(axis.spans.size());
    taps.weights.assign(axis.spans.size() * static_cast<size_t>(taps.count), 0.0f);
    for (size_t d = 0; d < axis.spans.size(); ++d) {
        const Span& span = axis.spans[d];
        const int first = std::min(span.first, from - taps.count);
        taps.first[d] = first;
        float* weights = &taps.weights[d * static_cast<size_t>(taps.count)];
        for (int k = 0; k < span.count; ++k) {
            weights[span.first - first + k] = axis.weights[span.weights + static_cast<size_t>(k)];
        }
    }
    return taps;
}

// One row of weighted sums shrunk across; COUNT is the taps' count, or 0 for any.
template <int COUNT>
void sumAcross(const Pixel* sums, const Taps& taps, Pixel* across) {
    const int count = COUNT > 0 ? COUNT : taps.count;
    const float* weights = taps.weights.data();
    for (size_t d = 0; d < taps.first.size(); ++d, weights += count) {
        const Pixel* pixels = sums + taps.first[d];
        Pixel sum = weights[0] * pixels[0];
        for (int k = 1; k < count; ++k) {
            sum += weights[k] * pixels[k];
        }
        across[d] = sum;
    }
}

void sumAcross(const Pixel* sums, const Taps& taps, Pixel* across) {
    switch (taps.count) {
    case 1:
        return sumAcross<1>(sums, taps, across);
    case 2:
        return sumAcross<2>(sums, taps, across);
    case 3:
        return sumAcross<3>(sums, taps, across);
    case 4:
        return sumAcross<4>(sums, taps, across);
    default:
        return sumAcross<0>(sums, taps, across);
    }
}

// Weighted colours back to plain channels, rounded up by a half (the byte conversion then
// cuts) and at most 255: still floats, so that a whole row goes to bytes in one vectorised
// loop. Only see-through rows need the division; an opaque row's weights sum to 1.
void unweight(Pixel* row, size_t count, bool opaque) {
    const Pixel most{255.0f, 255.0f, 255.0f, 255.0f};
    if (opaque) {
        for (size_t d = 0; d < count; ++d) {
            const Pixel plain = row[d] + 0.5f;
            row[d] = plain > most ? most : plain;
            row[d][3] = 255.0f;
        }
        return;
    }
    for (size_t d = 0; d < count; ++d) {
        const Pixel sum = row[d];
        if (!(sum[3] > 0.0f)) {
            row[d] = Pixel{0.0f, 0.0f, 0.0f, 0.0f};
            continue;
        }
        const float share = 1.0f / sum[3];
        const Pixel plain = sum * Pixel{share, share, share, 255.0f} + 0.5f;
        row[d] = plain > most ? most : plain;
    }
}

// One row of weighted sums, shrunk across into `rgba`; `plain` holds a row of the result
// as floats on the way.
void storeRow(const std::vector<Pixel>& sums, const Taps& across, bool opaque,
              std::vector<Pixel>& plain, unsigned char* rgba) {
    sumAcross(sums.data(), across, plain.data());
    unweight(plain.data(), plain.size(), opaque);
    // A plain loop over the row's channels, which the compilers vectorise.
    const float* channels = reinterpret_cast<const float*>(plain.data());
    for (size_t i = 0; i < plain.size() * 4; ++i) {
        rgba[i] = static_cast<unsigned char>(static_cast<int>(channels[i]));
    }
}

// A source row as weighted floats; true when every pixel of it is opaque.
bool loadRow(const unsigned char* row, std::vector<Pixel>& source) {
    float* channels = reinterpret_cast<float*>(source.data());
    unsigned char alphas = 255;
    // Plain loops over the row's bytes and pixels, which the compilers vectorise.
    for (size_t i = 0; i < source.size() * 4; ++i) {
        channels[i] = row[i];
    }
    for (size_t x = 0; x < source.size(); ++x) {
        alphas &= row[x * 4 + 3];
    }
    if (alphas == 255) {
        for (Pixel& pixel : source) {
            pixel[3] = 1.0f;
        }
        return true;
    }
    for (Pixel& pixel : source) {
        const float share = pixel[3] * (1.0f / 255.0f);
        pixel *= Pixel{share, share, share, 0.0f};
        pixel[3] = share;
    }
    return false;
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
    const Taps across = tapsOf(spansOf(wide, toWide), wide);
    const Axis down = spansOf(high, toHigh);
    // Each source row is weighted by its alpha once, then added to the rows of the result it
    // covers; shrinking, a source row covers at most two of them, so two rows are summed at
    // a time. A finished row is shrunk across and stored.
    const auto width = static_cast<size_t>(wide);
    std::vector<Pixel> source(width);
    std::vector<Pixel> sums[2] = {std::vector<Pixel>(width), std::vector<Pixel>(width)};
    bool opaque[2] = {true, true};
    std::vector<Pixel> plain(static_cast<size_t>(toWide));
    int finished = 0;  // rows of the result stored so far
    for (int y = 0; y < high; ++y) {
        const bool opaqueRow = loadRow(rgba + static_cast<size_t>(y) * width * 4, source);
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
            opaque[d % 2] = opaque[d % 2] && opaqueRow;
        }
        const Span& current = down.spans[static_cast<size_t>(finished)];
        if (y + 1 == current.first + current.count) {
            std::vector<Pixel>& sum = sums[finished % 2];
            storeRow(sum, across, opaque[finished % 2], plain,
                     out + static_cast<size_t>(finished) * toWide * 4);
            std::fill(sum.begin(), sum.end(), Pixel{0.0f, 0.0f, 0.0f, 0.0f});
            opaque[finished % 2] = true;
            if (++finished == toHigh) {
                break;
            }
        }
    }
    return true;
}

}  // namespace engine
