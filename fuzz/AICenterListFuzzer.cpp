// Store-module answers of the AI-centre list, read as the AI centre reads them: any JSON text gives
// a list or none without failing, and every entry holds a known kind, a decimal module id and, when
// present, request parameters that are a JSON object.

#include <nlohmann/json.hpp>

#include "Classes/AICenter/AIDataHelper.h"
#include "fuzz/support/FuzzSupport.h"

namespace {

bool isDecimal(const std::string& text) {
    if (text.empty()) {
        return false;
    }
    const std::size_t start = text.front() == '-' ? 1 : 0;
    if (start == text.size()) {
        return false;
    }
    for (std::size_t i = start; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto reply = nlohmann::json::parse(fuzzsupport::textOf(data, size), nullptr, false);
    if (reply.is_discarded()) {
        return 0;
    }
    const auto items = AIDataHelper::itemsOfReply(reply);
    if (!items) {
        return 0;
    }
    for (const auto& item : *items) {
        FUZZ_CHECK(aiTypeFromRawValue(static_cast<std::int64_t>(item.type)).has_value());
        FUZZ_CHECK(isDecimal(item.moduleId));
        FUZZ_CHECK(!item.extraParam || item.extraParam->is_object());
        FUZZ_CHECK(item.id == 0);
    }
    return 0;
}
