// Replies of the configuration service and the configuration records read from them. The first
// byte chooses the shape of the rest: bit 0 set, the reply bytes exactly as they arrive (raw DES);
// clear, a plaintext that is enciphered and must come back as what it parses to. Every group of the
// reply is then read as the groups read themselves: as an array of switch items and as a universal
// configuration, selected for a few audiences.

#include <algorithm>
#include <array>

#include <nlohmann/json.hpp>

#include "analytics/ConfUniversalMainModel.h"
#include "analytics/ConfigItemRules.h"
#include "core/ConfigurationRequest.h"
#include "core/ConfigurationkHelper.h"
#include "core/DesUtils.h"
#include "fuzz/support/FuzzSupport.h"

namespace {

constexpr std::string_view kKey = "fz8key03";

const std::array<ConfAudience, 3> kAudiences = {
    ConfAudience{"US", 2, 3, LarkspurUserType::WhiteList},
    ConfAudience{"CN", 1, -1, LarkspurUserType::WhiteList},
    ConfAudience{"unknow", -1, -2, LarkspurUserType::unknow},
};

void readUniversal(const nlohmann::json& dict) {
    // The build the record itself asks for, so its items are read and not just its window.
    const std::int64_t build = confjson::integer(dict, "min_version").value_or(1);
    const auto root = ConfUniversalMainModel::initWithDict(dict, build);
    if (!root) {
        return;
    }
    for (const auto& audience : kAudiences) {
        const auto selected = root->selectModel(audience);
        FUZZ_CHECK(selected.size() <= root->styleArrays().size());
    }
    for (const auto& item : root->styleArrays()) {
        (void)item.description();
        (void)item.channelModel().description();
    }
}

void readGroups(const nlohmann::json& reply) {
    for (const auto& [name, value] : reply.items()) {
        if (const auto items = ConfigurationkHelper::parseJSONArray(reply, name)) {
            for (const auto& item : *items) {
                (void)configrules::versionWindowHolds(item, 100);
                (void)configrules::countryPasses(item, "US");
                if (item.is_object()) {
                    (void)ConfUniversalModel::initWithDict(item);
                    (void)ConfUniversalChannelModel::initWithDict(item.value("channel", nlohmann::json()));
                }
            }
        }
        if (const auto object = ConfigurationkHelper::parseJSONObject(reply, name)) {
            readUniversal(*object);
        }
        // Some groups arrive as the object itself rather than as its text.
        readUniversal(value);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto [shape, rest] = fuzzsupport::splitFirstByte(data, size);
    const net::HTTPURLResponse ok(std::nullopt, 200);
    std::optional<ConfigurationRequest::Reply> reply;
    if (shape & 1) {
        reply = ConfigurationRequest::decodeReply(ok, Bytes(rest.begin(), rest.end()), kKey);
    } else {
        const auto cipher = DesUtils::encodePadding5(rest, kKey);
        FUZZ_CHECK(cipher);
        reply = ConfigurationRequest::decodeReply(ok, *cipher, kKey);
        const auto parsed =
            nlohmann::json::parse(rest.begin(), rest.end(), nullptr, /*allow_exceptions=*/false);
        FUZZ_CHECK(reply.has_value() == !parsed.is_discarded());
        if (reply) {
            FUZZ_CHECK(reply->dictionary.has_value() == parsed.is_object());
            FUZZ_CHECK(!reply->dictionary || *reply->dictionary == parsed);
        }
        // Any other status is a failure whatever the bytes.
        FUZZ_CHECK(
            !ConfigurationRequest::decodeReply(net::HTTPURLResponse(std::nullopt, 500), *cipher, kKey));
    }
    if (reply && reply->dictionary) {
        readGroups(*reply->dictionary);
    }
    return 0;
}
