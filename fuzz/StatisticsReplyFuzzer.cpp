// Replies of the statistics service to an upload: accepted only as a JSON object whose "sc" is the
// text "SUCCESS"; anything else becomes the library error that the failure notification carries.

#include <nlohmann/json.hpp>

#include "fuzz/support/FuzzSupport.h"
#include "statistics/ATError.h"
#include "statistics/ATNetworkTool.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto bytes = fuzzsupport::bytesOf(data, size);
    const auto judged = ATNetworkTool::judgeReply(Bytes(bytes.begin(), bytes.end()));
    if (judged.accepted) {
        FUZZ_CHECK(judged.reply && judged.reply->is_object() && (*judged.reply)["sc"] == "SUCCESS");
        return 0;
    }
    const auto error = ATError::library(101, judged.reply.value_or(nlohmann::json()));
    (void)error.toJson().dump();
    return 0;
}
