/*
 * Turns the body of an operation event into JSON, either as a dictionary or straight into text,
 * and builds that body from a user-action builder or from a flat dictionary. Both output paths
 * write the header first, then the A/B test id read afresh from the shared settings, then the
 * operation code, then the remaining fields through one shared helper. The two paths spell out the
 * rules for "at" and "op" separately, so a change to either rule has to be made in both.
 */
#include "statistics/ATProtocolBasicModel.h"

#include "statistics/ATBasicDataModel.h"
#include "statistics/ATDictionaryReading.h"
#include "statistics/ATJSONWriter.h"
#include "statistics/ATUserActionCreator.h"

namespace {

// The optional keys, in the order the dictionary and the text forms both write them.
template <typename Put>
void forEachOptionalField(const ATProtocolBasicModel::Fields& fields, Put&& put) {
    // "at" and "op" are not in this list because the writers give them rules of their own; a key
    // added here appears in both output forms.
    put("oj", fields.oj);
    put("ac", fields.ac);
    put("et", fields.et);
    put("sr", fields.sr);
    put("tb", fields.tb);
    put("mk", fields.mk);
    put("ob", fields.ob);
}

}  // namespace

ATProtocolBasicModel::ATProtocolBasicModel(ATGeneralModel generalModel, Fields fields)
    : generalModel_(std::move(generalModel)), fields_(std::move(fields)) {}

ATProtocolBasicModel ATProtocolBasicModel::createModel(const ATUserActionCreator& creator, std::int64_t pn) {
    Fields f;
    // Takes part in comparing Fields: two models can differ here and still serialise alike, since
    // the writers ask the settings again.
    f.at = ATBasicDataModel::sharedManager().abtestId();
    f.op = creator.operateCodeStr();
    f.oj = creator.objectStr();
    f.ac = creator.positionStr();
    f.et = creator.enterStr();
    f.sr = creator.operateResultStr();
    f.tb = creator.tabStr();
    f.mk = creator.remarkStr();
    f.ob = creator.associateStr();
    return ATProtocolBasicModel(ATGeneralModel(pn), std::move(f));
}

ATProtocolBasicModel ATProtocolBasicModel::modelWithDict(const ATDictionary& dict) {
    Fields f;
    f.op = atdict::text(dict, "op");
    f.oj = atdict::text(dict, "oj");
    f.ac = atdict::text(dict, "ac");
    f.et = atdict::text(dict, "et");
    f.sr = atdict::text(dict, "sr");
    f.tb = atdict::text(dict, "tb");
    f.mk = atdict::text(dict, "mk");
    f.ob = atdict::text(dict, "ob");
    return ATProtocolBasicModel(ATGeneralModel::modelWithDict(dict), std::move(f));
}

ATProtocolBasicModel ATProtocolBasicModel::mutableCopy() const {
    return ATProtocolBasicModel(generalModel_.mutableCopy(), fields_);
}

void ATProtocolBasicModel::appendJson(ATDictionary& dict) const {
    generalModel_.appendJson(dict);
    if (auto at = ATBasicDataModel::sharedManager().abtestId()) {
        dict["at"] = std::move(*at);
    }
    // The fallback is a four-letter text, not a JSON null. With op and mk both empty, the result
    // holds "op":"null" but "mk":"".
    dict["op"] = fields_.op && !fields_.op->empty() ? *fields_.op : std::string("null");
    forEachOptionalField(fields_, [&dict](const char* key, const std::optional<std::string>& value) {
        if (value) {
            dict[key] = *value;
        }
    });
}

void ATProtocolBasicModel::appendJsonText(std::string& out) const {
    ATJSONObjectWriter writer(out);
    generalModel_.appendJsonText(writer);
    if (auto at = ATBasicDataModel::sharedManager().abtestId()) {
        writer.text("at", *at);
    }
    writer.text("op", fields_.op && !fields_.op->empty() ? std::string_view(*fields_.op) : "null");
    forEachOptionalField(fields_, [&writer](const char* key, const std::optional<std::string>& value) {
        if (value) {
            writer.text(key, *value);
        }
    });
    writer.finish();
}

ATDictionary ATProtocolBasicModel::getJson() const {
    ATDictionary dict = ATDictionary::object();
    // The header's nine keys and the body's up to nine: one allocation for the whole object.
    dict.get_ref<ATDictionary::object_t&>().reserve(18);
    appendJson(dict);
    return dict;
}
