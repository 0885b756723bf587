// The services' Base64 forms: a web-safe text that decodes re-encodes to one that decodes to the same
// bytes, and the standard text turned web-safe (padding dropped) still decodes to what it encoded.

#include "core/Base64Utils.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = fuzzsupport::textOf(data, size);
    const auto bytes = fuzzsupport::bytesOf(data, size);
    if (const auto decoded = Base64Utils::decodeWithWebSafe(text)) {
        FUZZ_CHECK(Base64Utils::decodeWithWebSafe(Base64Utils::encodeWithWebSafe(*decoded)) == decoded);
    }
    // Not validated, so any text must pass through without harm.
    (void)Base64Utils::base64UrlEncodedStringFromBase64String(text);

    const Bytes input(bytes.begin(), bytes.end());
    FUZZ_CHECK(Base64Utils::decodeWithWebSafe(Base64Utils::encodeWithWebSafe(bytes)) == input);
    FUZZ_CHECK(Base64Utils::decodeWithWebSafe(
                   Base64Utils::base64UrlEncodedStringFromBase64String(Base64Utils::encode(bytes))) == input);
    return 0;
}
