#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/foundation/DeviceInfo.h"
#include "platform/graphics/Image.h"
#include "tests/support/TestEnvironment.h"

namespace shelltest {

// A fresh home, the manual clock and a known screen (375 × 812 at scale 3 unless told).
class ShellTest : public testsupport::ScreenTest {};

// Compares two images of the same size channel by channel (premultiplied, alpha ignored: what a
// screen shows). Succeeds when at most `maxDiffering` pixels differ by more than `tolerance`.
inline ::testing::AssertionResult sameScreen(const std::optional<gfx::Image>& a,
                                             const std::optional<gfx::Image>& b,
                                             int tolerance = 0,
                                             double maxDifferingFraction = 0) {
    if (!a || !b) {
        return ::testing::AssertionFailure() << "missing image";
    }
    if (a->pixelWidth() != b->pixelWidth() || a->pixelHeight() != b->pixelHeight()) {
        return ::testing::AssertionFailure() << "sizes differ: " << a->pixelWidth() << "x" << a->pixelHeight()
                                             << " and " << b->pixelWidth() << "x" << b->pixelHeight();
    }
    const auto pa = a->toRGBA();
    const auto pb = b->toRGBA();
    std::size_t differing = 0;
    std::size_t first = 0;
    int worst = 0;
    for (std::size_t i = 0; i + 3 < pa.size(); i += 4) {
        // Both as shown over black, the way a screen without alpha shows them.
        int most = 0;
        for (int c = 0; c < 3; ++c) {
            const int va = pa[i + c] * pa[i + 3] / 255;
            const int vb = pb[i + c] * pb[i + 3] / 255;
            most = std::max(most, std::abs(va - vb));
        }
        if (most > tolerance) {
            if (differing == 0) {
                first = i / 4;
            }
            ++differing;
            worst = std::max(worst, most);
        }
    }
    const auto allowed = static_cast<std::size_t>(maxDifferingFraction * static_cast<double>(pa.size() / 4));
    if (differing <= allowed) {
        return ::testing::AssertionSuccess();
    }
    const auto w = static_cast<std::size_t>(a->pixelWidth());
    return ::testing::AssertionFailure() << differing << " pixels differ (worst by " << worst
                                         << "), first at (" << first % w << ", " << first / w << ")";
}

// Compares an image with a golden PNG beside the tests. With ZENTROVA_UPDATE_GOLDEN=1 in the
// environment the golden is written instead (and the check passes), for a deliberate change of look.
// Small differences of antialiasing between library versions are tolerated.
inline ::testing::AssertionResult matchesGolden(const std::optional<gfx::Image>& image,
                                                const std::string& name) {
    const std::filesystem::path path = std::filesystem::path(ZENTROVA_GOLDEN_DIR) / (name + ".png");
    if (!image) {
        return ::testing::AssertionFailure() << "no image";
    }
    const char* update = std::getenv("ZENTROVA_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        const auto bytes = image->encodePNG();
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
        return ::testing::AssertionSuccess() << "wrote " << path;
    }
    const auto golden = gfx::Image::fromFile(path, image->scale());
    if (!golden) {
        return ::testing::AssertionFailure()
               << "no golden image at " << path << " (run with ZENTROVA_UPDATE_GOLDEN=1 to write it)";
    }
    return sameScreen(image, golden, 24, 0.002);
}

}  // namespace shelltest
