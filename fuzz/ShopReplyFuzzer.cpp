// Replies of the store-module service (plain JSON). The first byte picks the HTTP status (bit 0 set:
// 200, else one taken from the byte) and whether a transport error comes along (bit 1); the rest is
// the reply body. A 200 reply is judged by its body alone, and a "data" it hands over is an object.

#include <nlohmann/json.hpp>

#include "core/ShopNetworkHelper.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto [shape, rest] = fuzzsupport::splitFirstByte(data, size);
    const int status = (shape & 1) ? 200 : 100 + shape * 2;
    std::optional<RequestError> error;
    if (shape & 2) {
        error = RequestError(net::Error(net::ErrorCode::networkConnectionLost));
    }
    const net::HTTPURLResponse response(std::nullopt, status);
    const auto reply = ShopNetworkHelper::decodeReply(response, Bytes(rest.begin(), rest.end()), error);
    if (status != 200) {
        FUZZ_CHECK(reply.status == status && !reply.data);
        return 0;
    }
    FUZZ_CHECK(reply.status == 200 || reply.status == ShopNetworkHelper::kFailureStatus);
    FUZZ_CHECK(!reply.data || (reply.status == 200 && reply.data->is_object()));
    if (reply.status == 200) {
        auto parsed = nlohmann::json::parse(rest.begin(), rest.end(), nullptr, /*allow_exceptions=*/false);
        FUZZ_CHECK(parsed.is_object() && parsed["errorResult"].is_object() &&
                   parsed["errorResult"]["errorCode"] == "SUCCESS");
    }
    return 0;
}
