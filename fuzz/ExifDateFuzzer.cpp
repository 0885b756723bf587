// The creation date in a picture's EXIF segment (the photo library reads it from every JPEG a
// person puts into the folder): any answer is a date that the calendar can hold.

#include <cmath>

#include "fuzz/support/FuzzSupport.h"
#include "platform/photos/internal/Exif.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (const auto date = photos::detail::exifCreationDate(fuzzsupport::bytesOf(data, size))) {
        FUZZ_CHECK(std::isfinite(*date));
        // Years 1900 to 9999, as the four digits of the EXIF text allow.
        FUZZ_CHECK(*date >= -2208988800.0 && *date <= 253402300800.0);
    }
    return 0;
}
