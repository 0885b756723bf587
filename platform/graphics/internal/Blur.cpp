/*
 * Approximates a Gaussian blur of an 8-bit, one-channel bitmap, in place, with three box blurs.
 * boxesForGauss picks the widths, and blurAlpha then runs each box along the rows through boxLine
 * and down the columns with its own sums. Running sums make the cost per pixel independent of the
 * radius.
 */
#include "platform/graphics/internal/Blur.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace gfx::internal {

namespace {

// Box widths whose three passes match a Gaussian of the given deviation (the standard
// construction: widths wl and wl + 2, mixed so that the variances add up).
void boxesForGauss(double sigma, int sizes[3]) {
    const int n = 3;
    const double ideal = std::sqrt(12 * sigma * sigma / n + 1);
    // An even width has no centre sample and would shift the picture, so it is lowered to odd. For
    // sigma 2, ideal is 4.12, wl is 3, wu is 5 and mIdeal is 1.5, giving widths 3, 3, 5.
    int wl = static_cast<int>(std::floor(ideal));
    if (wl % 2 == 0) {
        --wl;
    }
    const int wu = wl + 2;
    const double mIdeal = (12 * sigma * sigma - n * wl * wl - 4 * n * wl - 3 * n) / (-4.0 * wl - 4);
    const int m = static_cast<int>(std::lround(mIdeal));
    for (int i = 0; i < n; ++i) {
        sizes[i] = i < m ? wl : wu;
    }
}

// One box pass over count samples spaced step apart in src, into consecutive bytes of dst.
void boxLine(const unsigned char* src, int step, unsigned char* dst, int count, int radius) {
    if (radius <= 0) {
        for (int i = 0; i < count; ++i) {
            dst[i] = src[static_cast<size_t>(i) * step];
        }
        return;
    }
    const int width = 2 * radius + 1;
    // Division by width becomes a 24-bit fixed-point multiplication, with half a unit added for
    // rounding. The reciprocal is rounded down, so a window full of 255 still gives 255 and cannot
    // wrap.
    const std::uint32_t reciprocal = (1u << 24) / width;
    std::uint32_t sum = 0;
    // Primes the window for sample 0. Samples beyond the ends count as zero while the divisor
    // stays the full width, so edges fade: 0, 90, 0 with radius 1 becomes 30, 30, 30.
    for (int i = 0; i <= std::min(radius, count - 1); ++i) {
        sum += src[static_cast<size_t>(i) * step];
    }
    for (int i = 0; i < count; ++i) {
        dst[i] = static_cast<unsigned char>((std::uint64_t{sum} * reciprocal + (1u << 23)) >> 24);
        const int add = i + radius + 1;
        const int remove = i - radius;
        if (add < count) {
            sum += src[static_cast<size_t>(add) * step];
        }
        if (remove >= 0) {
            sum -= src[static_cast<size_t>(remove) * step];
        }
    }
}

}  // namespace

void blurAlpha(unsigned char* data, int width, int height, int stride, double sigma) {
    // Written as a negation so that NaN also returns early, leaving the bitmap unchanged.
    if (!(sigma > 0.25) || width <= 0 || height <= 0) {
        return;
    }
    int sizes[3];
    boxesForGauss(sigma, sizes);
    std::vector<unsigned char> line(static_cast<size_t>(width));
    std::vector<std::uint32_t> sums(static_cast<size_t>(width));
    // Holds the column results apart, because data must keep the row pass's output until the last
    // row has left the window.
    std::vector<unsigned char> column(static_cast<size_t>(width) * height);
    for (int size : sizes) {
        const int radius = (size - 1) / 2;
        for (int y = 0; y < height; ++y) {
            unsigned char* row = data + static_cast<size_t>(y) * stride;
            boxLine(row, 1, line.data(), width, radius);
            std::copy(line.begin(), line.end(), row);
        }
        // Down the columns, a row at a time with a running sum per column, so that memory is
        // read in order.
        const std::uint32_t reciprocal = (1u << 24) / (2 * radius + 1);
        std::fill(sums.begin(), sums.end(), 0);
        for (int y = 0; y <= std::min(radius, height - 1); ++y) {
            const unsigned char* row = data + static_cast<size_t>(y) * stride;
            for (int x = 0; x < width; ++x) {
                sums[x] += row[x];
            }
        }
        for (int y = 0; y < height; ++y) {
            unsigned char* out = column.data() + static_cast<size_t>(y) * width;
            for (int x = 0; x < width; ++x) {
                out[x] = static_cast<unsigned char>((std::uint64_t{sums[x]} * reciprocal + (1u << 23)) >> 24);
            }
            if (y + radius + 1 < height) {
                const unsigned char* add = data + static_cast<size_t>(y + radius + 1) * stride;
                for (int x = 0; x < width; ++x) {
                    sums[x] += add[x];
                }
            }
            if (y - radius >= 0) {
                const unsigned char* remove = data + static_cast<size_t>(y - radius) * stride;
                for (int x = 0; x < width; ++x) {
                    sums[x] -= remove[x];
                }
            }
        }
        // Copies width bytes a row, so padding up to stride is untouched. The next box then starts
        // from this result.
        for (int y = 0; y < height; ++y) {
            std::copy_n(column.data() + static_cast<size_t>(y) * width, width,
                        data + static_cast<size_t>(y) * stride);
        }
    }
}

}  // namespace gfx::internal
