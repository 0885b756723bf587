#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The object key under which both uploaders store a photo:
//   "image/face/<yyyyMMdd>/<device identifier>/<seconds><random>.jpg"
// The date is the local date of the device's time zone, the seconds are whole seconds since 1970
// (UTC) and the random part is an unsigned 32-bit number from the system's cryptographic random
// source, written straight after the seconds. Two uploads in the same second thus still get
// different keys. An empty identifier leaves two slashes side by side.
//
// Stateless; callable from any thread.
class UploadObjectKey {
public:
    UploadObjectKey() = delete;

    // From the current clock, the device's time-zone offset and a fresh random number.
    [[nodiscard]] static std::string make(std::string_view deviceIdentifier);
    // From given parts, for tests. timeZoneOffsetSeconds is east of UTC.
    [[nodiscard]] static std::string make(std::string_view deviceIdentifier,
                                          double secondsSince1970,
                                          int timeZoneOffsetSeconds,
                                          std::uint32_t random);

    // The key as it stands in an object's URL path: each segment escaped on its own (only letters,
    // digits and "-._~" stay as they are), the way the stores rebuild the path they check the
    // signature over.
    [[nodiscard]] static std::string escapedForPath(std::string_view key);
};
