#include "platform/media/VectorMath.h"

#include <array>
#include <cmath>

namespace media {

float meanMagnitude(std::span<const float> samples) {
    if (samples.empty()) {
        return 0.0f;
    }
    // Eight running sums have no dependency on each other, so they fill a vector register.
    constexpr std::size_t kLanes = 8;
    std::array<float, kLanes> sums{};
    std::size_t i = 0;
    for (; i + kLanes <= samples.size(); i += kLanes) {
        for (std::size_t lane = 0; lane < kLanes; ++lane) {
            sums[lane] += std::fabs(samples[i + lane]);
        }
    }
    float total = 0.0f;
    for (const float sum : sums) {
        total += sum;
    }
    for (; i < samples.size(); ++i) {
        total += std::fabs(samples[i]);
    }
    return total / static_cast<float>(samples.size());
}

}  // namespace media
