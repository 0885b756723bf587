// Replies of the baby generation (plain JSON from the face service) and store-module answers of the
// baby templates, read as the baby features read them: the reply becomes exactly one of a report and
// a non-empty error text, and any module answer becomes groups or none without failing.

#include <nlohmann/json.hpp>

#include "Classes/Facial/BabyPrediction/Logic/AIBabyDataHelper.h"
#include "Classes/Facial/BabyPrediction/Logic/AIBabyDataSourceHelper.h"
#include "Classes/Facial/BabyPrediction/Logic/AIBabyRequestHelper.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto bytes = fuzzsupport::bytesOf(data, size);
    int replies = 0;
    AIBabyRequestHelper::handleResponse(
        Bytes(bytes.begin(), bytes.end()), std::nullopt,
        [&](const nlohmann::json& dictionary, const std::optional<RequestError>& error) {
            ++replies;
            FUZZ_CHECK(dictionary.is_object() && !error);
            int outcomes = 0;
            AIBabyDataHelper::handleReply(
                dictionary, error,
                [&](const std::optional<BabyReportModel>& report, const std::optional<std::string>& text) {
                    ++outcomes;
                    FUZZ_CHECK(report.has_value() != text.has_value());
                    FUZZ_CHECK(!text || !text->empty());
                });
            FUZZ_CHECK(outcomes == 1);
            (void)AIBabyDataSourceHelper::groups(dictionary, "146811");
        });
    FUZZ_CHECK(replies == 1);
    return 0;
}
