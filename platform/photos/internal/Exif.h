#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace photos::detail {

// When a JPEG's picture was taken, in seconds since 1970, from its EXIF data: DateTimeOriginal,
// else DateTimeDigitized, else the IFD0 DateTime. EXIF dates carry no zone; they are read as UTC.
// None when the bytes are no JPEG, hold no EXIF segment or no readable date.
[[nodiscard]] std::optional<double> exifCreationDate(std::span<const std::uint8_t> bytes);

}  // namespace photos::detail
