/*
 * Makes random UUID texts from one shared generator, seeded on first use, and checks the shape of
 * such texts.
 */
#include "platform/foundation/UUID.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <mutex>
#include <random>

namespace foundation {

std::string makeUUIDString() {
    static std::mutex mutex;
    static std::mt19937_64 engine = [] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device(), device(), device(), device(), device()};
        return std::mt19937_64(seed);
    }();

    std::array<std::uint8_t, 16> bytes{};
    {
        // Each draw changes the engine's state, so concurrent callers take turns; formatting needs
        // no lock.
        std::lock_guard lock(mutex);
        for (std::size_t i = 0; i < bytes.size(); i += 8) {
            const std::uint64_t r = engine();
            for (std::size_t j = 0; j < 8; ++j) {
                bytes[i + j] = static_cast<std::uint8_t>(r >> (8 * j));
            }
        }
    }
    // Only the marked bits are overwritten: 0xAB in byte 6 becomes 0x4B, 0xFF in byte 8 becomes
    // 0xBF.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant

    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Dashes before these bytes land at text positions 8, 13, 18 and 23, where isUUIDString
        // expects them.
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            text += '-';
        }
        text += kHex[bytes[i] >> 4];
        text += kHex[bytes[i] & 0x0F];
    }
    return text;
}

bool isUUIDString(const std::string& text) {
    if (text.size() != 36) {
        return false;
    }
    // The version and variant digits aren't checked. The cast is needed because isxdigit is
    // undefined for negative char values.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace foundation
