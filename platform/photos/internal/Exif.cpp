/*
 * Finds the date a JPEG's picture was taken by walking its segments up to the picture data,
 * opening the first one that holds EXIF and reading the TIFF structure inside. Tiff looks at the
 * bytes it is given without copying them; readHeader has to run first, as it settles the byte
 * order by which later reads decode. Lookups go from pointer or ascii through find to u16 and u32,
 * which check the bounds of each number they read. A failed step comes back as false or nullopt.
 */
#include "platform/photos/internal/Exif.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

namespace photos::detail {
namespace {

constexpr std::uint16_t kDateTime = 0x0132;
constexpr std::uint16_t kExifPointer = 0x8769;
constexpr std::uint16_t kDateTimeOriginal = 0x9003;
constexpr std::uint16_t kDateTimeDigitized = 0x9004;

// Reads a TIFF structure (the body of an EXIF segment) without trusting any offset in it.
class Tiff {
public:
    explicit Tiff(std::span<const std::uint8_t> data) : data_(data) {}

    bool readHeader(std::uint32_t& firstIfd) {
        if (data_.size() < 8) {
            return false;
        }
        if (data_[0] == 'I' && data_[1] == 'I') {
            little_ = true;
        } else if (data_[0] == 'M' && data_[1] == 'M') {
            little_ = false;
        } else {
            return false;
        }
        // The magic is read in the order just set: 2A 00 after II and 00 2A after MM both give 42.
        std::uint16_t magic = 0;
        return u16(2, magic) && magic == 42 && u32(4, firstIfd);
    }

    // The text of an ASCII tag in the IFD at the offset.
    std::optional<std::string> ascii(std::uint32_t ifd, std::uint16_t tag) const {
        std::uint32_t count = 0;
        std::uint32_t valueOffset = 0;
        std::uint16_t type = 0;
        if (!find(ifd, tag, type, count, valueOffset) || type != 2 || count == 0) {
            return std::nullopt;
        }
        // Up to four bytes stand in the entry itself, longer values at the offset it holds.
        std::uint32_t start = valueOffset;
        // valueOffset is where the entry's value field lies. A 20-byte date doesn't fit that
        // field's four bytes, so u32 replaces start with the offset stored there.
        if (count > 4 && !u32(valueOffset, start)) {
            return std::nullopt;
        }
        // Subtracting keeps the check from wrapping: in 32 bits, start 0xFFFFFFF0 plus count 0x20
        // would come out as 0x10 and pass.
        if (start > data_.size() || count > data_.size() - start) {
            return std::nullopt;
        }
        std::string text(reinterpret_cast<const char*>(data_.data() + start), count);
        if (const auto nul = text.find('\0'); nul != std::string::npos) {
            text.resize(nul);
        }
        return text;
    }

    // The offset a LONG (or IFD) tag holds.
    std::optional<std::uint32_t> pointer(std::uint32_t ifd, std::uint16_t tag) const {
        std::uint32_t count = 0;
        std::uint32_t field = 0;
        std::uint16_t type = 0;
        std::uint32_t value = 0;
        if (!find(ifd, tag, type, count, field) || (type != 4 && type != 13) || !u32(field, value)) {
            return std::nullopt;
        }
        return value;
    }

private:
    // Scans the IFD's 12-byte entries: tag at 0, type at 2, count at 4, value field at 8.
    // valueField receives the position of that field, not its content, so the caller decides how
    // to read it.
    bool find(std::uint32_t ifd,
              std::uint16_t tag,
              std::uint16_t& type,
              std::uint32_t& count,
              std::uint32_t& valueField) const {
        std::uint16_t entries = 0;
        if (!u16(ifd, entries)) {
            return false;
        }
        for (std::uint32_t i = 0; i < entries; ++i) {
            // With ifd 8 and i 1 the entry starts at 8 + 2 + 12 = 22 and its value field at 30.
            // The 64-bit sum can't wrap for an ifd near the 32-bit limit.
            const std::uint64_t at = std::uint64_t{ifd} + 2 + 12 * std::uint64_t{i};
            std::uint16_t t = 0;
            if (at + 12 > data_.size() || !u16(static_cast<std::uint32_t>(at), t)) {
                return false;
            }
            if (t == tag) {
                valueField = static_cast<std::uint32_t>(at + 8);
                return u16(static_cast<std::uint32_t>(at + 2), type) &&
                       u32(static_cast<std::uint32_t>(at + 4), count);
            }
        }
        return false;
    }
    bool u16(std::uint32_t at, std::uint16_t& out) const {
        // The first test has to come before the subtraction, which would wrap for an offset past
        // the end.
        if (at > data_.size() || data_.size() - at < 2) {
            return false;
        }
        out = little_ ? std::uint16_t(data_[at] | data_[at + 1] << 8)
                      : std::uint16_t(data_[at] << 8 | data_[at + 1]);
        return true;
    }
    bool u32(std::uint32_t at, std::uint32_t& out) const {
        if (at > data_.size() || data_.size() - at < 4) {
            return false;
        }
        const auto* p = data_.data() + at;
        out = little_ ? std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                            std::uint32_t(p[3]) << 24
                      : std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 |
                            std::uint32_t(p[3]);
        return true;
    }

    std::span<const std::uint8_t> data_;
    bool little_ = false;
};

// "YYYY:MM:DD HH:MM:SS" as UTC.
std::optional<double> parseDate(const std::string& text) {
    std::tm tm{};
    if (text.size() < 19 || std::sscanf(text.c_str(), "%4d:%2d:%2d %2d:%2d:%2d", &tm.tm_year, &tm.tm_mon,
                                        &tm.tm_mday, &tm.tm_hour, &tm.tm_min, &tm.tm_sec) != 6) {
        return std::nullopt;
    }
    if (tm.tm_year < 1900 || tm.tm_mon < 1 || tm.tm_mon > 12 || tm.tm_mday < 1 || tm.tm_mday > 31 ||
        tm.tm_hour < 0 || tm.tm_hour > 23 || tm.tm_min < 0 || tm.tm_min > 59 || tm.tm_sec < 0 ||
        tm.tm_sec > 60) {
        return std::nullopt;
    }
    // std::tm counts years from 1900 and months from 0, so 2024:05 becomes 124 and 4. timegm takes
    // the fields as UTC, where mktime would apply the local zone.
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    return static_cast<double>(timegm(&tm));
}

}  // namespace

std::optional<double> exifCreationDate(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) {
        return std::nullopt;
    }
    std::size_t at = 2;
    while (at + 4 <= bytes.size() && bytes[at] == 0xFF) {
        const std::uint8_t marker = bytes[at + 1];
        if (marker == 0xDA || marker == 0xD9) {
            break;  // the picture data starts: no metadata after it
        }
        // The size is big-endian and counts its own two bytes but not the marker: 00 10 means 14
        // bytes of payload from at + 4, with the next marker at at + 18.
        const std::size_t size = std::size_t(bytes[at + 2]) << 8 | bytes[at + 3];
        if (size < 2 || at + 2 + size > bytes.size()) {
            break;
        }
        const auto segment = bytes.subspan(at + 4, size - 2);
        if (marker == 0xE1 && segment.size() >= 14 && std::memcmp(segment.data(), "Exif\0\0", 6) == 0) {
            // TIFF offsets count from the byte after the 6-byte signature, so the span has to
            // start there.
            Tiff tiff(segment.subspan(6));
            std::uint32_t ifd0 = 0;
            if (!tiff.readHeader(ifd0)) {
                return std::nullopt;
            }
            if (const auto exif = tiff.pointer(ifd0, kExifPointer)) {
                // A missing tag or unreadable date moves on to the next tag, and after both to
                // DateTime in IFD0.
                for (const auto tag : {kDateTimeOriginal, kDateTimeDigitized}) {
                    if (const auto text = tiff.ascii(*exif, tag)) {
                        if (const auto date = parseDate(*text)) {
                            return date;
                        }
                    }
                }
            }
            if (const auto text = tiff.ascii(ifd0, kDateTime)) {
                return parseDate(*text);
            }
            return std::nullopt;
        }
        at += 2 + size;
    }
    return std::nullopt;
}

}  // namespace photos::detail
