/*
 * Turns bytes into Base64 text and back by regrouping 24 bits as four 6-bit symbols. Encoding and
 * decoding both draw on the same two 64-character strings, so a symbol's position in its string is
 * its value in either direction. The two public decoders differ only in a flag passed to one
 * strict routine, and the wrapping encoder cuts up the padded output of the plain one. The only
 * shared state is constant tables.
 */
#include "platform/foundation/Base64.h"

#include <array>

namespace foundation {

namespace {

constexpr std::string_view kStandardSymbols =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view kUrlSafeSymbols =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

constexpr std::size_t kWrappedLineLength = 76;

constexpr std::string_view symbolsFor(Base64Alphabet alphabet) {
    return alphabet == Base64Alphabet::UrlSafe ? kUrlSafeSymbols : kStandardSymbols;
}

// Maps a character to its 6-bit value, or -1 for characters outside the alphabet.
using DecodeTable = std::array<std::int8_t, 256>;

// Inverts an alphabet: every slot starts at -1, then each symbol's slot gets its index, so in the
// standard alphabet 'Z' holds 25 and '/' holds 63. Since 0 is the value of 'A', a zero-filled
// table could not mark foreign characters.
constexpr DecodeTable makeDecodeTable(std::string_view symbols) {
    DecodeTable table{};
    for (auto& entry : table) {
        entry = -1;
    }
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        // The cast keeps the index in 0 to 255; a plain char may be negative for bytes from 0x80
        // up.
        table[static_cast<unsigned char>(symbols[i])] = static_cast<std::int8_t>(i);
    }
    return table;
}

constexpr DecodeTable kStandardTable = makeDecodeTable(kStandardSymbols);
constexpr DecodeTable kUrlSafeTable = makeDecodeTable(kUrlSafeSymbols);

std::optional<Bytes> decode(std::string_view text, Base64Alphabet alphabet, bool skipLineBreaks) {
    const DecodeTable& table = alphabet == Base64Alphabet::UrlSafe ? kUrlSafeTable : kStandardTable;

    Bytes out;
    // Three bytes per full group plus at most two from an unpadded tail, so the output does not
    // reallocate.
    out.reserve(text.size() / 4 * 3 + 2);
    std::uint32_t group = 0;  // the sextets of the current group of four, most significant first
    int symbolsInGroup = 0;
    int padding = 0;

    for (const char ch : text) {
        if (skipLineBreaks && (ch == '\r' || ch == '\n')) {
            continue;
        }
        if (ch == '=') {
            // "=" only stands for the missing third and fourth symbols of a group.
            if (symbolsInGroup < 2 || symbolsInGroup + padding >= 4) {
                return std::nullopt;
            }
            ++padding;
            continue;
        }
        // Once padding has begun, a further symbol ends decoding, which is what rejects
        // "Zg==Zg==".
        if (padding > 0) {
            return std::nullopt;
        }
        const std::int8_t value = table[static_cast<unsigned char>(ch)];
        if (value < 0) {
            return std::nullopt;
        }
        group = (group << 6) | static_cast<std::uint32_t>(value);
        if (++symbolsInGroup == 4) {
            out.push_back(static_cast<std::uint8_t>(group >> 16));
            out.push_back(static_cast<std::uint8_t>(group >> 8));
            out.push_back(static_cast<std::uint8_t>(group));
            group = 0;
            symbolsInGroup = 0;
        }
    }

    // Padding may be absent but not partial: "Zg=" arrives here with 2 + 1 = 3 and is rejected.
    if (padding > 0 && symbolsInGroup + padding != 4) {
        return std::nullopt;
    }
    switch (symbolsInGroup) {
        case 0:
            break;
        // Two symbols carry 12 bits, of which the top 8 are the byte. For "Zg" the group is 25 *
        // 64 + 32 = 1632, and 1632 >> 4 is 102, "f".
        case 2:
            out.push_back(static_cast<std::uint8_t>(group >> 4));
            break;
        // Three symbols carry 18 bits: two bytes and two spare low bits, which the shifts drop.
        case 3:
            out.push_back(static_cast<std::uint8_t>(group >> 10));
            out.push_back(static_cast<std::uint8_t>(group >> 2));
            break;
        default:
            return std::nullopt;
    }
    return out;
}

}  // namespace

std::string base64Encode(std::span<const std::uint8_t> bytes, Base64Alphabet alphabet, bool pad) {
    const std::string_view symbols = symbolsFor(alphabet);
    std::string out;
    // Exact for padded output: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);

    std::size_t i = 0;
    // Written as i + 3 <= size because size - 3 would wrap around for inputs shorter than three
    // bytes.
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t group = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) |
                                    std::uint32_t{bytes[i + 2]};
        out.push_back(symbols[(group >> 18) & 0x3F]);
        out.push_back(symbols[(group >> 12) & 0x3F]);
        out.push_back(symbols[(group >> 6) & 0x3F]);
        out.push_back(symbols[group & 0x3F]);
    }

    const std::size_t rest = bytes.size() - i;
    if (rest == 1) {
        const std::uint32_t group = std::uint32_t{bytes[i]} << 16;
        out.push_back(symbols[(group >> 18) & 0x3F]);
        out.push_back(symbols[(group >> 12) & 0x3F]);
        if (pad) {
            out.append("==");
        }
    } else if (rest == 2) {
        const std::uint32_t group = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8);
        out.push_back(symbols[(group >> 18) & 0x3F]);
        out.push_back(symbols[(group >> 12) & 0x3F]);
        out.push_back(symbols[(group >> 6) & 0x3F]);
        if (pad) {
            out.push_back('=');
        }
    }
    return out;
}

std::string base64EncodeWrapped76(std::span<const std::uint8_t> bytes, Base64Alphabet alphabet) {
    const std::string flat = base64Encode(bytes, alphabet, true);
    if (flat.size() <= kWrappedLineLength) {
        return flat;
    }
    std::string out;
    // Room for one CRLF per full line. 58 bytes encode to 80 characters, so 80 + 2 = 82 are
    // reserved and used.
    out.reserve(flat.size() + flat.size() / kWrappedLineLength * 2);
    for (std::size_t start = 0; start < flat.size(); start += kWrappedLineLength) {
        if (start > 0) {
            out.append("\r\n");
        }
        // append stops at the end of flat, so the last line may be shorter than the others.
        out.append(flat, start, kWrappedLineLength);
    }
    return out;
}

std::optional<Bytes> base64Decode(std::string_view text, Base64Alphabet alphabet) {
    return decode(text, alphabet, false);
}

std::optional<Bytes> base64DecodeIgnoringLineBreaks(std::string_view text, Base64Alphabet alphabet) {
    return decode(text, alphabet, true);
}

}  // namespace foundation
