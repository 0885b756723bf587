/*
 * Builds the storage key of a photo and percent-encodes a key for a URL path. The one-argument
 * make gathers the clock, the time-zone offset and random bits, then hands them to the
 * four-argument make, whose result depends on its arguments alone. Escaping is a separate step on
 * the finished key, so make leaves the identifier as given.
 */
#include "core/UploadObjectKey.h"

#include <sys/random.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "platform/foundation/Clock.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/net/URL.h"

namespace {

std::uint32_t secureRandom32() {
    std::uint32_t value = 0;
    auto* bytes = reinterpret_cast<unsigned char*>(&value);
    size_t filled = 0;
    // getrandom may return fewer bytes than asked, so each pass continues behind the bytes already
    // filled.
    while (filled < sizeof(value)) {
        const ssize_t n = ::getrandom(bytes + filled, sizeof(value) - filled, 0);
        if (n > 0) {
            filled += static_cast<size_t>(n);
        } else if (n < 0 && errno != EINTR) {
            // The kernel's source is always there on the systems we run on; should it ever fail, the
            // key is still unique enough through the seconds and the bytes read so far.
            break;
        }
    }
    return value;
}

}  // namespace

std::string UploadObjectKey::make(std::string_view deviceIdentifier) {
    return make(deviceIdentifier, foundation::nowSeconds(),
                foundation::DeviceInfo::current().timeZoneOffsetSeconds(), secureRandom32());
}

std::string UploadObjectKey::make(std::string_view deviceIdentifier,
                                  double secondsSince1970,
                                  int timeZoneOffsetSeconds,
                                  std::uint32_t random) {
    const double whole = std::floor(secondsSince1970);
    // Shifting the time first makes gmtime_r yield the local date: 1700000000 is 22:13 UTC on 14
    // November 2023, and an offset of 7200 gives 20231115.
    const std::time_t local = static_cast<std::time_t>(whole) + timeZoneOffsetSeconds;
    std::tm parts{};
    gmtime_r(&local, &parts);
    char date[40];
    std::snprintf(date, sizeof(date), "%04d%02d%02d", parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday);
    // Whole seconds as the unsigned 32-bit number the format's "%u" prints.
    const auto seconds = static_cast<std::uint32_t>(static_cast<std::int64_t>(whole));
    return "image/face/" + std::string(date) + "/" + std::string(deviceIdentifier) + "/" +
           std::to_string(seconds) + std::to_string(random) + ".jpg";
}

std::string UploadObjectKey::escapedForPath(std::string_view key) {
    std::string text;
    size_t start = 0;
    for (;;) {
        const size_t slash = key.find('/', start);
        // For the last segment slash is npos, and substr cuts the oversized count to what is left.
        // Empty segments keep their slashes.
        text += net::percentEncode(key.substr(start, slash - start), net::URLCharacterSet::Unreserved);
        if (slash == std::string_view::npos) {
            return text;
        }
        text.push_back('/');
        start = slash + 1;
    }
}
