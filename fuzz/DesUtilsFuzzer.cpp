// DES replies: the first 8 bytes are the key, the rest a reply to decipher. Deciphering anything
// must fail cleanly or give bytes; enciphering the rest and deciphering it gives it back.

#include <algorithm>
#include <string_view>

#include "core/DesUtils.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto input = fuzzsupport::bytesOf(data, size);
    // A short input is its own key, which the cipher refuses: the short-key path is fuzzed too.
    const auto keyBytes = input.first(std::min<std::size_t>(input.size(), DesUtils::kKeySize));
    const auto body = input.subspan(keyBytes.size());
    const std::string_view keyText(reinterpret_cast<const char*>(keyBytes.data()), keyBytes.size());

    const auto plain = DesUtils::decodePadding5(body, keyText);
    if (plain) {
        FUZZ_CHECK(body.size() % DesUtils::kBlockSize == 0 && plain->size() < body.size());
    }
    const auto key = DesUtils::keyFromFirstBytes(keyBytes);
    if (!key) {
        FUZZ_CHECK(!plain);
        return 0;
    }
    const Bytes original(body.begin(), body.end());
    const auto cipher = DesUtils::encodePadding5(body, keyBytes);
    FUZZ_CHECK(cipher && cipher->size() == (body.size() / DesUtils::kBlockSize + 1) * DesUtils::kBlockSize);
    FUZZ_CHECK(DesUtils::decodePadding5(*cipher, keyText) == original);

    using Operation = DesUtils::Operation;
    using Padding = DesUtils::Padding;
    const auto raw = DesUtils::cryptECB(body, *key, Operation::Decrypt, Padding::None);
    if (!body.empty()) {
        FUZZ_CHECK(raw.has_value() == (body.size() % DesUtils::kBlockSize == 0));
    }
    if (raw) {
        FUZZ_CHECK(DesUtils::cryptECB(*raw, *key, Operation::Encrypt, Padding::None) == original);
    }
    return 0;
}
