// Replies of the data service. The first byte chooses the shape of the rest: bit 0 set, the reply
// bytes exactly as they arrive; clear, a plaintext that is enciphered, written in standard Base64
// (bit 1: inside double quotes) and must then be judged by what it parses to. Bit 2 leaves the cipher
// as raw bytes, which the reader also takes, unless they happen to read as text or Base64 first, so
// those are only checked for not crashing.

#include <string>

#include <nlohmann/json.hpp>

#include "core/DataServiceRequest.h"
#include "core/DesUtils.h"
#include "fuzz/support/FuzzSupport.h"
#include "platform/foundation/Base64.h"

namespace {

constexpr std::string_view kKey = "fz8key02";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto [shape, rest] = fuzzsupport::splitFirstByte(data, size);
    if (shape & 1) {
        (void)DataServiceRequest::decodeReply(Bytes(rest.begin(), rest.end()), kKey);
        return 0;
    }
    const auto cipher = DesUtils::encodePadding5(rest, kKey);
    FUZZ_CHECK(cipher);
    if (shape & 4) {
        (void)DataServiceRequest::decodeReply(*cipher, kKey);
        return 0;
    }
    std::string text = foundation::base64Encode(*cipher);
    if (shape & 2) {
        text = "\"" + text + "\"";
    }
    const auto decoded = DataServiceRequest::decodeReply(Bytes(text.begin(), text.end()), kKey);
    using Outcome = DataServiceRequest::Reply::Outcome;
    const auto parsed = nlohmann::json::parse(rest.begin(), rest.end(), nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded()) {
        FUZZ_CHECK(decoded.outcome == Outcome::NotJSON);
    } else if (!parsed.is_object()) {
        FUZZ_CHECK(decoded.outcome == Outcome::NotDictionary);
    } else {
        FUZZ_CHECK(decoded.outcome == Outcome::Dictionary && decoded.dictionary == parsed);
    }
    FUZZ_CHECK(decoded.plaintext.empty() || decoded.plaintext == std::string(rest.begin(), rest.end()));
    return 0;
}
