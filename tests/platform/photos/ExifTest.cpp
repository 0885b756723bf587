#include "platform/photos/internal/Exif.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

void put16(Bytes& b, bool little, unsigned v) {
    little ? b.insert(b.end(), {std::uint8_t(v), std::uint8_t(v >> 8)})
           : b.insert(b.end(), {std::uint8_t(v >> 8), std::uint8_t(v)});
}
void put32(Bytes& b, bool little, unsigned v) {
    put16(b, little, little ? v & 0xFFFF : v >> 16);
    put16(b, little, little ? v >> 16 : v & 0xFFFF);
}

// A JPEG with one EXIF segment: either IFD0 → Exif IFD → DateTimeOriginal, or IFD0's DateTime.
Bytes jpeg(bool little, bool original, const std::string& date) {
    Bytes tiff = {std::uint8_t(little ? 'I' : 'M'), std::uint8_t(little ? 'I' : 'M')};
    put16(tiff, little, 42);
    put32(tiff, little, 8);
    put16(tiff, little, 1);
    if (original) {
        put16(tiff, little, 0x8769), put16(tiff, little, 4), put32(tiff, little, 1), put32(tiff, little, 26);
        put32(tiff, little, 0);
        put16(tiff, little, 1);
        put16(tiff, little, 0x9003), put16(tiff, little, 2), put32(tiff, little, 20), put32(tiff, little, 44);
    } else {
        put16(tiff, little, 0x0132), put16(tiff, little, 2), put32(tiff, little, 20), put32(tiff, little, 26);
    }
    put32(tiff, little, 0);
    tiff.insert(tiff.end(), date.begin(), date.end());
    tiff.push_back(0);
    Bytes out = {0xFF, 0xD8, 0xFF, 0xE1};
    put16(out, false, unsigned(tiff.size() + 8));
    out.insert(out.end(), {'E', 'x', 'i', 'f', 0, 0});
    out.insert(out.end(), tiff.begin(), tiff.end());
    out.insert(out.end(), {0xFF, 0xD9});
    return out;
}

TEST(Exif, ReadsTheDateAPictureWasTaken) {
    struct Case {
        const char* name;
        Bytes bytes;
        std::optional<double> date;
    };
    const Case cases[] = {
        {"original, little-endian", jpeg(true, true, "2021:03:04 05:06:07"), 1614834367.0},
        {"IFD0 date, big-endian", jpeg(false, false, "2021:03:04 05:06:07"), 1614834367.0},
        {"month 13", jpeg(true, true, "2021:13:04 05:06:07"), std::nullopt},
        {"blank date", jpeg(true, false, "    :  :     :  :  "), std::nullopt},
        {"no JPEG", {0x89, 'P', 'N', 'G'}, std::nullopt},
        {"segment longer than the file", {0xFF, 0xD8, 0xFF, 0xE1, 0x40, 0x00, 'E', 'x'}, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(photos::detail::exifCreationDate(c.bytes), c.date) << c.name;
    }
}

}  // namespace
