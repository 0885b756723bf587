// Base64 of the platform layer, both alphabets: whatever text decodes must encode back to text that
// decodes to the same bytes, padded or not, and a line-wrapped encoding of the input must decode.

#include "fuzz/support/FuzzSupport.h"
#include "platform/foundation/Base64.h"

using foundation::Base64Alphabet;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = fuzzsupport::textOf(data, size);
    const auto bytes = fuzzsupport::bytesOf(data, size);
    for (const auto alphabet : {Base64Alphabet::Standard, Base64Alphabet::UrlSafe}) {
        const auto decoded = foundation::base64Decode(text, alphabet);
        const auto lenient = foundation::base64DecodeIgnoringLineBreaks(text, alphabet);
        if (decoded) {
            FUZZ_CHECK(lenient == decoded);
            for (const bool pad : {true, false}) {
                FUZZ_CHECK(foundation::base64Decode(foundation::base64Encode(*decoded, alphabet, pad),
                                                    alphabet) == decoded);
            }
        }
        const Bytes input(bytes.begin(), bytes.end());
        FUZZ_CHECK(foundation::base64Decode(foundation::base64Encode(bytes, alphabet), alphabet) == input);
        FUZZ_CHECK(foundation::base64DecodeIgnoringLineBreaks(
                       foundation::base64EncodeWrapped76(bytes, alphabet), alphabet) == input);
    }
    return 0;
}
