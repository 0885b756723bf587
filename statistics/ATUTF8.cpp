/*
 * Walks text one sequence at a time, with sequenceLength deciding each step. A positive result is
 * a well-formed sequence and a negative one the size of a bad prefix. It is never zero, so the
 * loops always advance. They call it only with bytes left, since it reads the first byte
 * unchecked.
 */
#include "statistics/ATUTF8.h"

#include <cstdint>

namespace atutf8 {

int sequenceLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(0);
    if (lead < 0x80) {
        return 1;
    }
    int length = 0;
    // Only the second byte's range depends on the lead; later bytes are always 80 to BF.
    std::uint8_t secondLow = 0x80;
    std::uint8_t secondHigh = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) {
            secondLow = 0xA0;  // no overlong forms
        } else if (lead == 0xED) {
            secondHigh = 0x9F;  // no surrogates
        }
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) {
            // A smaller second byte would be an overlong form of a character below U+10000.
            secondLow = 0x90;
        } else if (lead == 0xF4) {
            secondHigh = 0x8F;  // nothing above U+10FFFF
        }
    } else {
        // Stray continuation bytes, C0, C1 and F5 upwards cannot start a sequence.
        return -1;
    }
    for (int i = 1; i < length; ++i) {
        if (static_cast<std::size_t>(i) >= text.size()) {
            return -i;
        }
        const std::uint8_t b = byte(static_cast<std::size_t>(i));
        const std::uint8_t low = i == 1 ? secondLow : 0x80;
        const std::uint8_t high = i == 1 ? secondHigh : 0xBF;
        if (b < low || b > high) {
            // The offending byte is left out of the count and read again as a possible lead: C2 41
            // gives -1, and the 41 survives as "A".
            return -i;
        }
    }
    return length;
}

bool isValid(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const int length = sequenceLength(text.substr(i));
        if (length < 0) {
            return false;
        }
        i += static_cast<std::size_t>(length);
    }
    return true;
}

std::string sanitized(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const int length = sequenceLength(text.substr(i));
        if (length < 0) {
            out.append(kReplacementCharacter);
            i += static_cast<std::size_t>(-length);
        } else {
            out.append(text.substr(i, static_cast<std::size_t>(length)));
            i += static_cast<std::size_t>(length);
        }
    }
    return out;
}

std::size_t utf16Length(std::string_view text) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size();) {
        const int length = sequenceLength(text.substr(i));
        // Four-byte sequences lie above U+FFFF and take a surrogate pair.
        units += length == 4 ? 2 : 1;
        i += static_cast<std::size_t>(length < 0 ? -length : length);
    }
    return units;
}

}  // namespace atutf8
