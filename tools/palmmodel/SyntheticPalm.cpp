/*
 * Draws a hand from simple shapes and darkens it along three randomly shifted creases, giving a
 * picture together with its exact masks and curves. All randomness comes from one generator, first
 * for the geometry, then for colours and light, and last for the noise of each pixel. Adding,
 * removing or reordering a draw therefore changes everything drawn after it for the same seed.
 * Shapes are laid out in grid pixels and multiplied by the scale before rasterising.
 */
#include "tools/palmmodel/SyntheticPalm.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace palmmodel {

namespace {

// A thick segment with round ends: the points within radius of a–b. Fingers, thumb and wrist are
// made of these.
struct Capsule {
    Point a;
    Point b;
    double radius;
};

double distanceToSegment(const Point& p, const Point& a, const Point& b) {
    return distanceToPolyline(p, {a, b});
}

}  // namespace

SyntheticPalm drawSyntheticPalm(std::uint32_t seed, int side) {
    std::mt19937 random(seed);
    const auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random);
    };
    const double scale = static_cast<double>(side) / kSide;

    std::array<Curve, 3> curves{};
    for (int i = 0; i < 3; ++i) {
        // Jitter is applied in grid pixels and scaled afterwards, so a seed bends the creases
        // alike at every size. The braces evaluate x before y, which keeps the order of draws
        // fixed.
        const auto jitter = [&](Point p, double amount) {
            return Point{(p.x + uniform(-amount, amount)) * scale, (p.y + uniform(-amount, amount)) * scale};
        };
        // One shift moves the whole crease and the jitter then bends it. An end point moves by at
        // most 3 + 3 = 6 grid pixels on each axis.
        const double dx = uniform(-3, 3);
        const double dy = uniform(-3, 3);
        const Curve& base = kLineCurves[i];
        curves[i] = {jitter({base.start.x + dx, base.start.y + dy}, 3),
                     jitter({base.control.x + dx, base.control.y + dy}, 5),
                     jitter({base.end.x + dx, base.end.y + dy}, 3)};
    }
    std::array<std::vector<Point>, 3> polylines;
    for (int i = 0; i < 3; ++i) {
        polylines[i] = sampleCurve(curves[i], 64);
    }

    const double palmX = 100 * scale;
    const double palmY = 114 * scale;
    const double palmRx = 64 * scale;
    const double palmRy = 70 * scale;
    std::vector<Capsule> parts;
    const double fingerTips[4] = {14, 2, 6, 22};
    // The fingers stand at x = 58, 85, 112 and 139 and start at y = 60, where their round ends
    // overlap the palm ellipse, so no gap opens between them.
    for (int f = 0; f < 4; ++f) {
        const double x = (58 + 27 * f) * scale;
        parts.push_back({{x, 60 * scale}, {x + uniform(-3, 3) * scale, fingerTips[f] * scale}, 11 * scale});
    }
    parts.push_back({{58 * scale, 150 * scale}, {14 * scale, 104 * scale}, 15 * scale});
    // The wrist runs to y = 240, beyond the 192 of the grid, so it leaves through the lower edge
    // instead of ending in a round cap.
    parts.push_back({{100 * scale, 170 * scale}, {100 * scale, 240 * scale}, 42 * scale});

    // Green and blue are fractions of red, so red stays well above blue at any brightness, which
    // the model's skin test relies on. The background is slightly bluish and fails that test.
    const double skinR = uniform(200, 235);
    const double skinG = skinR * uniform(0.72, 0.80);
    const double skinB = skinR * uniform(0.56, 0.66);
    const double backgroundLevel = uniform(60, 150);
    const double creaseDepth = uniform(0.32, 0.42);
    const double lightAngle = uniform(0, 2 * 3.14159265);
    std::normal_distribution<double> noise(0, 3.0);

    auto image = gfx::PixelBuffer::create(side, side, gfx::PixelFormat::bgra32);
    SyntheticPalm palm{std::move(*image), {}, curves};
    for (auto& mask : palm.masks) {
        mask.assign(static_cast<std::size_t>(side) * side, 0);
    }
    const double creaseHalfWidth = 1.5 * scale;
    const double creaseSigma = 1.0 * scale;
    for (int y = 0; y < side; ++y) {
        std::uint8_t* row = palm.image.row(y);
        for (int x = 0; x < side; ++x) {
            const Point p{x + 0.5, y + 0.5};
            const double ex = (p.x - palmX) / palmRx;
            const double ey = (p.y - palmY) / palmRy;
            bool hand = ex * ex + ey * ey <= 1;
            for (const auto& part : parts) {
                hand = hand || distanceToSegment(p, part.a, part.b) <= part.radius;
            }
            // Light falls off across the frame from one side.
            const double u =
                (p.x / side - 0.5) * std::cos(lightAngle) + (p.y / side - 0.5) * std::sin(lightAngle);
            // u stays within about ±0.71, reached at the corners under diagonal light, so the
            // factor runs from about 0.74 to 1.10.
            const double light = 0.92 + 0.25 * u;
            double r;
            double g;
            double b;
            if (hand) {
                double shade = 1;
                for (int i = 0; i < 3; ++i) {
                    const double d = distanceToPolyline(p, polylines[i]);
                    // Masks are marked only inside the hand, so a crease that strays over the
                    // outline leaves no mask pixels there.
                    if (d <= creaseHalfWidth) {
                        palm.masks[i][static_cast<std::size_t>(y) * side + x] = 1;
                    }
                    // Taking the minimum keeps crossing creases from darkening twice. With a depth
                    // of 0.4 the shade is 0.6 on the curve and about 0.76 one sigma away.
                    shade =
                        std::min(shade, 1 - creaseDepth * std::exp(-d * d / (2 * creaseSigma * creaseSigma)));
                }
                r = skinR * shade * light;
                g = skinG * shade * light;
                b = skinB * shade * light;
            } else {
                r = backgroundLevel * light;
                g = backgroundLevel * light * 1.02;
                b = backgroundLevel * light * 1.08;
            }
            // Noise is drawn anew for each channel. Clamping comes before the cast, since strong
            // light on bright skin plus noise can pass 255 and would wrap round to a dark value.
            const auto byte = [&](double v) {
                return static_cast<std::uint8_t>(std::clamp(std::lround(v + noise(random)), 0L, 255L));
            };
            row[x * 4 + 0] = byte(b);
            row[x * 4 + 1] = byte(g);
            row[x * 4 + 2] = byte(r);
            row[x * 4 + 3] = 255;
        }
    }
    return palm;
}

}  // namespace palmmodel
