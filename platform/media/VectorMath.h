#pragma once

#include <cstddef>
#include <span>

namespace media {

// The mean of the absolute values of the samples (0 for none): the input level of a microphone
// buffer. One pass in blocks of independent sums, which the compiler turns into vector code.
[[nodiscard]] float meanMagnitude(std::span<const float> samples);

}  // namespace media
