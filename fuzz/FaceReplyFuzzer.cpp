// Replies of the face service (plain JSON), read as the dictionary form of the executor reads them
// and judged as the face requests judge them: a "data" object is success, an integer "error_code" a
// failure, and both come straight from the reply.

#include <nlohmann/json.hpp>

#include "core/FaceServiceRequest.h"
#include "core/NetWorkUtils.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto bytes = fuzzsupport::bytesOf(data, size);
    const auto dictionary = NetWorkUtils::dictionaryFromReply(Bytes(bytes.begin(), bytes.end()));
    FUZZ_CHECK(dictionary.is_object());
    // The executor logs the dictionary's text; it must read back as the same dictionary.
    FUZZ_CHECK(nlohmann::json::parse(dictionary.dump()) == dictionary);

    const auto outcome = FaceServiceRequest::judge(dictionary);
    FUZZ_CHECK(!(outcome.data && outcome.errorCode));
    if (outcome.data) {
        FUZZ_CHECK(outcome.data->is_object() && *outcome.data == dictionary.at("data"));
    }
    if (outcome.errorCode) {
        FUZZ_CHECK(dictionary.at("error_code").get<std::int64_t>() == *outcome.errorCode);
    }
    return 0;
}
