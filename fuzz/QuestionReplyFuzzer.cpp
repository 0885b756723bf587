// Replies of the quiz service's signed form. The first byte chooses the shape of the rest: bit 0 set,
// the reply bytes exactly as they arrive; clear, a plaintext that is enciphered, written in web-safe
// Base64 (bit 1: inside double quotes) and must then come back as the dictionary it parses to,
// exactly when its "status_result" says "SUCCESS". Bit 2 adds a transport error to the reply.

#include <string>

#include <nlohmann/json.hpp>

#include "core/Base64Utils.h"
#include "core/DesUtils.h"
#include "core/QuestionNetworkHelper.h"
#include "fuzz/support/FuzzSupport.h"

namespace {

constexpr std::string_view kKey = "fz8key01";

bool isSuccess(const nlohmann::json& reply) {
    if (!reply.is_object()) {
        return false;
    }
    const auto status = reply.find("status_result");
    if (status == reply.end() || !status->is_object()) {
        return false;
    }
    const auto code = status->find("status_code");
    return code != status->end() && code->is_string() && code->get<std::string>() == "SUCCESS";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto [shape, rest] = fuzzsupport::splitFirstByte(data, size);
    std::optional<RequestError> error;
    if (shape & 4) {
        error = RequestError(net::Error(net::ErrorCode::timedOut));
    }
    if (shape & 1) {
        (void)QuestionNetworkHelper::decodeReply(Bytes(rest.begin(), rest.end()), error, kKey);
        return 0;
    }
    const auto cipher = DesUtils::encodePadding5(rest, kKey);
    FUZZ_CHECK(cipher);
    std::string text = Base64Utils::encodeWithWebSafe(*cipher);
    if (shape & 2) {
        text = "\"" + text + "\"";
    }
    const auto reply = QuestionNetworkHelper::decodeReply(Bytes(text.begin(), text.end()), error, kKey);
    const auto parsed = nlohmann::json::parse(rest.begin(), rest.end(), nullptr, /*allow_exceptions=*/false);
    const bool success = !parsed.is_discarded() && isSuccess(parsed);
    FUZZ_CHECK(reply.dictionary.has_value() == success);
    if (success) {
        FUZZ_CHECK(*reply.dictionary == parsed && reply.message.empty());
    }
    return 0;
}
