/*
 * Pins the JSON text of the 105 ad record, which shares the common header but has its own fields
 * and its own rule for "at". That value comes from the current settings at each serialisation, so
 * a record made earlier or read back from text still reports the present A/B id.
 */
#include "statistics/AT105Model.h"

#include <gtest/gtest.h>

#include "statistics/ATBasicDataModel.h"
#include "tests/statistics/StatisticsTestSupport.h"

namespace {

class AT105ModelTest : public stattest::StatisticsTest {
protected:
    stattest::RecordingBuilder builder;
    ATUserActionCreator& creator = *builder.creator;
};

// The same header as for the other records but with protocol number 3. It ends without a comma, so
// what a test appends begins with one.
constexpr const char* kHeader =
    R"("pn":3,"ct":"2026-01-01 08:00:00","pi":"1234567890","ui":"5A1C2B3D-4E5F-4071-8293-A4B5C6D7E8F9",)"
    R"("ai":"0F1E2D3C-4B5A-4968-8776-655443322110","sm":"us","vc":"100","vn":"1.0.0","ch":7)";

TEST_F(AT105ModelTest, AdRecordFromTheBuilderIsByteForByteTheServicesText) {
    ATBasicDataModel::sharedManager().setAbtestId("ab/2");
    creator.clearData();
    // The operation code is set on purpose: the builder is shared between record kinds, and no
    // "op" may show up in the expected text.
    creator.operateCode("ignored by 105")
        .advPosition("home")
        .subAdvPosition("ca-app-pub-3940256099942544/4411468910")
        .acString("show")
        .seString("1")
        .srString("0")
        .saString("2")
        .ptString("3");
    const auto record = AT105Model::createModel(creator);
    EXPECT_EQ(record->getType(), "AT105Model");
    EXPECT_EQ(record->getJsonString(),
              std::string("{") + kHeader +
                  R"(,"at":"ab\/2","ap":"home","ad":"ca-app-pub-3940256099942544\/4411468910","ac":"show",)"
                  R"("se":"1","sr":"0","sa":"2","pt":"3"})");
}

TEST_F(AT105ModelTest, AtIsOneWithoutAnAbIdAndAbsentAdFieldsAreLeftOut) {
    const auto record = AT105Model::createModel(creator);
    EXPECT_EQ(record->getJsonString(), std::string("{") + kHeader + R"(,"at":"1"})");
    // An empty A/B id counts as none here and gives "1", whereas a 104 record writes the empty
    // text. The record made earlier is used again, as "at" is looked up anew.
    ATBasicDataModel::sharedManager().setAbtestId("");
    EXPECT_EQ(record->getJsonString(), std::string("{") + kHeader + R"(,"at":"1"})");

    // Unset and empty differ for the ad fields: "sr" set to nullopt is left out, while "pt" set to
    // an empty string is written.
    creator.advPosition("p").srString(std::nullopt).ptString("");
    EXPECT_EQ(AT105Model::createModel(creator)->getJsonString(),
              std::string("{") + kHeader + R"(,"at":"1","ap":"p","pt":""})");
}

TEST_F(AT105ModelTest, StoredAtIsNeverUsedAndRoundTripKeepsTheAdFields) {
    ATBasicDataModel::sharedManager().setAbtestId("first");
    creator.advPosition("a")
        .subAdvPosition("b")
        .acString("c")
        .seString("d")
        .srString("e")
        .saString("64")
        .ptString("g");
    const auto stored = AT105Model::createModel(creator)->mutableCopy();
    const std::string text = stored->getJsonString();

    ATBasicDataModel::sharedManager().setAbtestId("second");
    const auto back = AT105Model::modelWithJsonStr(text);
    EXPECT_EQ(back->fields().at, std::nullopt);
    EXPECT_EQ(back->fields().sa, "64");
    const auto json = back->getJson();
    EXPECT_EQ(json["at"], "second");
    EXPECT_EQ(json["ui"], stattest::kDeviceId);
    // Nine header keys, "at" and the seven ad fields make 17, so nothing was lost or added on the
    // way.
    EXPECT_EQ(json.size(), 17u);
}

}  // namespace
