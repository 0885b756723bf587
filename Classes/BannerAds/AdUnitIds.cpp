/*
 * Turns the "ads" section of the bundle settings into typed id tables and answers lookups by
 * network, row or ad type. Parsing is forgiving: a wrong or missing value becomes an empty text,
 * list or map, so a bad setting shows up as an empty id and not as a failure at launch. Both sets
 * are parsed once, and each lookup goes through current() to choose between them.
 */
#include "Classes/BannerAds/AdUnitIds.h"

#include "core/AppSettings.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Environment.h"

namespace {

std::vector<std::string> texts(const nlohmann::json& value) {
    std::vector<std::string> out;
    if (value.is_array()) {
        for (const auto& v : value) {
            // An entry that is not text keeps its place as an empty string. Dropping it would
            // shift the later ones, and interstitial Pangle ids are found by position.
            out.push_back(v.is_string() ? v.get<std::string>() : std::string());
        }
    }
    return out;
}

std::vector<std::vector<std::string>> rows(const nlohmann::json& value) {
    std::vector<std::vector<std::string>> out;
    if (value.is_array()) {
        for (const auto& row : value) {
            // A row that is not an array becomes an empty row, which keeps the row numbers aligned
            // with the ad types.
            out.push_back(texts(row));
        }
    }
    return out;
}

// Returns a reference into `object`, or to one lasting null value, so calls can be nested without
// checks. The result is valid only as long as `object` lives.
const nlohmann::json& member(const nlohmann::json& object, const char* key) {
    static const nlohmann::json kNull;
    // The key is tested first because operator[] on a constant JSON object must not be given a
    // missing key.
    return object.is_object() && object.contains(key) ? object[key] : kNull;
}

std::string text(const nlohmann::json& object, const char* key) {
    const auto& value = member(object, key);
    return value.is_string() ? value.get<std::string>() : std::string();
}

}  // namespace

AdUnitIdSet AdUnitIdSet::fromJSON(const nlohmann::json& set) {
    AdUnitIdSet ids;
    const auto& appOpen = member(set, "appOpen");
    ids.appOpenAdmob = rows(member(appOpen, "admob"));
    ids.appOpenPangle = rows(member(appOpen, "pangle"));
    ids.openAdHelperInitial = texts(member(appOpen, "helperInitial"));
    const auto& interstitial = member(set, "interstitial");
    ids.interstitialAdmob = rows(member(interstitial, "admob"));
    ids.interstitialPangle = texts(member(interstitial, "pangle"));
    const auto& banner = member(set, "banner");
    if (const auto& pangle = member(banner, "pangle"); pangle.is_object()) {
        for (const auto& [placement, id] : pangle.items()) {
            ids.bannerPangle[placement] = id.is_string() ? id.get<std::string>() : std::string();
        }
    }
    if (const auto& admob = member(banner, "admob"); admob.is_object()) {
        for (const auto& [placement, list] : admob.items()) {
            ids.bannerAdmob[placement] = texts(list);
        }
    }
    const auto& rewarded = member(set, "rewarded");
    ids.rewardedPangle = text(rewarded, "pangle");
    ids.rewardedFirstPopPangle = text(rewarded, "firstPopPangle");
    ids.rewardedAdmob = texts(member(rewarded, "admob"));
    ids.rewardedFirstPopAdmob = texts(member(rewarded, "firstPopAdmob"));
    ids.pangleAppId = text(set, "pangleAppId");
    return ids;
}

AdUnitIdTables::AdUnitIdTables(const nlohmann::json& ads)
    : production_(AdUnitIdSet::fromJSON(member(ads, "production"))),
      test_(AdUnitIdSet::fromJSON(member(ads, "test"))),
      testDevices_(texts(member(ads, "testDevices"))) {}

const AdUnitIdTables& AdUnitIdTables::shared() {
    return foundation::Environment::current().shared<AdUnitIdTables>(+[] {
        return std::make_unique<AdUnitIdTables>(member(foundation::Bundle::main()->settings(), "ads"));
    });
}

const AdUnitIdSet& AdUnitIdTables::current() const {
    return isTestService() ? test_ : production_;
}

std::vector<std::string> AdUnitIdTables::appOpenIds(AdSource source, int row) const {
    const auto& table = source == AdSource::Admob ? current().appOpenAdmob : current().appOpenPangle;
    // The sign is tested before the cast, since -1 would turn into a huge unsigned number. The row
    // is returned as a copy.
    return row >= 0 && static_cast<std::size_t>(row) < table.size() ? table[row] : std::vector<std::string>{};
}

std::vector<std::string> AdUnitIdTables::interstitialIds(AdSource source, ADType type) const {
    const auto row = static_cast<std::size_t>(rawValue(type));
    if (source == AdSource::Admob) {
        const auto& table = current().interstitialAdmob;
        return row < table.size() ? table[row] : std::vector<std::string>{};
    }
    const auto& table = current().interstitialPangle;
    // Pangle has one id per type, wrapped in a list so that both networks answer in the same form.
    // An empty id still gives a list of one entry, so callers cannot rely on the size alone.
    return row < table.size() ? std::vector<std::string>{table[row]} : std::vector<std::string>{};
}
