/*
 * Pins the JSON text of the 104 operation record, from the builder's fields through copying to
 * storage and back. Some values are looked up at each serialisation, others are fixed when the
 * record is copied, and the tests tell the two apart by changing clock, settings and device in
 * between. Key order and escaping matter too, since most checks compare the text as a whole.
 */
#include "statistics/AT104Model.h"

#include <gtest/gtest.h>

#include "statistics/ATBasicDataModel.h"
#include "tests/statistics/StatisticsTestSupport.h"

namespace {

class AT104ModelTest : public stattest::StatisticsTest {
protected:
    stattest::RecordingBuilder builder;
    ATUserActionCreator& creator = *builder.creator;
};

// The pinned header: protocol number 6 at 2026-01-01 00:00:00 UTC on the fixture's device.
constexpr const char* kHeader =
    R"("pn":6,"ct":"2026-01-01 08:00:00","pi":"1234567890","ui":"5A1C2B3D-4E5F-4071-8293-A4B5C6D7E8F9",)"
    R"("ai":"0F1E2D3C-4B5A-4968-8776-655443322110","sm":"us","vc":"100","vn":"1.0.0","ch":7)";

// Slashes are written as \/ and quotes as \", while Chinese text stays as it is. "sr" is "1"
// although no result was set, and the position is sent under "ac".
TEST_F(AT104ModelTest, RecordFromTheBuilderIsByteForByteTheServicesText) {
    ATBasicDataModel::sharedManager().setAbtestId("ab/1");
    creator.clearData();
    creator.operateCode("f000_home_show")
        .object("banner/1")
        .enter("home")
        .tab("")
        .position("3")
        .associate("a\"b")
        .remark("中文");
    const auto record = AT104Model::createModel(creator);
    EXPECT_EQ(record->getType(), "AT104Model");
    EXPECT_EQ(record->getJsonString(),
              std::string("{") + kHeader +
                  R"(,"at":"ab\/1","op":"f000_home_show","oj":"banner\/1","ac":"3","et":"home","sr":"1",)"
                  R"("tb":"","mk":"中文","ob":"a\"b"})");
}

// clearData() sets the text fields to empty strings, so their keys are written. The operation code
// stays unset and appears as the text "null".
TEST_F(AT104ModelTest, AClearedBuilderWithNoSetterGivesNullOpAndEmptyTexts) {
    creator.clearData();
    EXPECT_EQ(AT104Model::createModel(creator)->getJsonString(),
              std::string("{") + kHeader +
                  R"(,"op":"null","oj":"","ac":"","et":"","sr":"1","tb":"","mk":"","ob":""})");
}

TEST_F(AT104ModelTest, AFreshBuilderLeavesUnsetKeysOut) {
    EXPECT_EQ(AT104Model::createModel(creator)->getJsonString(),
              std::string("{") + kHeader + R"(,"op":"null"})");
    // Passing nullopt is the same as not setting a field: position leaves no "ac" key. The
    // operation code is the exception and is still written as "null".
    creator.operateCode(std::nullopt).object("x").position(std::nullopt);
    EXPECT_EQ(AT104Model::createModel(creator)->getJsonString(),
              std::string("{") + kHeader + R"(,"op":"null","oj":"x"})");
}

TEST_F(AT104ModelTest, AtAndCtAreReadWhenSerialisedNotWhenStored) {
    ATBasicDataModel::sharedManager().setAbtestId("A");
    creator.clearData();
    creator.operateCode("e");
    const auto record = AT104Model::createModel(creator);
    const auto stored = record->mutableCopy();
    const std::string atInsertion = stored->getJsonString();
    EXPECT_NE(atInsertion.find(R"("ct":"2026-01-01 08:00:00")"), std::string::npos);
    EXPECT_NE(atInsertion.find(R"("at":"A")"), std::string::npos);

    // 90 seconds move "ct" from 08:00:00 to 08:01:30 in the same stored record, without a new
    // copy.
    time.advance(90);
    ATBasicDataModel::sharedManager().setAbtestId("B");
    const auto atUpload = stored->getJson();
    EXPECT_EQ(atUpload["ct"], "2026-01-01 08:01:30");
    EXPECT_EQ(atUpload["at"], "B");

    // Without an A/B id an operation record has no "at" at all; an empty one is written as is.
    ATBasicDataModel::sharedManager().setAbtestId(std::nullopt);
    EXPECT_FALSE(stored->getJson().contains("at"));
    ATBasicDataModel::sharedManager().setAbtestId("");
    EXPECT_EQ(stored->getJson()["at"], "");
}

TEST_F(AT104ModelTest, ACopyFixesTheDeviceAndSettingsValues) {
    creator.clearData();
    auto record = AT104Model::createModel(creator);
    // The row id belongs to one stored row, so a copy starts again at 0 and does not take over 42.
    record->setFmbdId(42);
    const auto copy = record->mutableCopy();
    EXPECT_EQ(copy->fmbdId(), 0);
    EXPECT_EQ(copy->getType(), "AT104Model");

    // Everything is changed after the copy was made. Store id, region and channel must keep their
    // old values in the copy, while the versions must follow the new Info values.
    auto& settings = ATBasicDataModel::sharedManager();
    settings.appleId = "999";
    settings.channelId = 8;
    foundation::DeviceInfo::current().setRegionCode("JP");
    writeInfo(R"({"CFBundleVersion": "101", "CFBundleShortVersionString": "1.0.1"})");
    const auto json = copy->getJson();
    EXPECT_EQ(json["pi"], stattest::kAppleId);
    EXPECT_EQ(json["sm"], "us");
    EXPECT_EQ(json["ch"], stattest::kChannelId);
    // The versions are always the running app's.
    EXPECT_EQ(json["vc"], "101");
    EXPECT_EQ(json["vn"], "1.0.1");
}

TEST_F(AT104ModelTest, RoundTripThroughTheStoredText) {
    // With no store id at the time of the copy, "pi" is stored as the text "null", and reading it
    // back gives that text and not an absent value.
    ATBasicDataModel::sharedManager().appleId.reset();
    creator.clearData();
    creator.operateCode("op/1").object("").remark("r");
    const auto stored = AT104Model::createModel(creator)->mutableCopy();
    const std::string text = stored->getJsonString();
    EXPECT_NE(text.find(R"("pi":"null")"), std::string::npos);

    const auto back = AT104Model::modelWithJsonStr(text);
    EXPECT_EQ(back->fmbdId(), 0);
    EXPECT_EQ(back->basicModel().fields().op, "op/1");
    EXPECT_EQ(back->basicModel().fields().oj, "");
    EXPECT_EQ(back->basicModel().fields().at, std::nullopt);  // "at" is never read back
    EXPECT_EQ(back->basicModel().generalModel().fields().pn, 6);
    EXPECT_EQ(back->basicModel().generalModel().fields().pi, "null");

    // Even once the settings hold a store id, the record keeps its "null".
    ATBasicDataModel::sharedManager().appleId = stattest::kAppleId;
    EXPECT_EQ(back->getJsonString(), text);
}

TEST_F(AT104ModelTest, TextThatIsNotJsonGivesAnEmptyRecord) {
    // "[1,2]" is valid JSON but not an object, and the last text breaks off in the middle. Like
    // the others, they must give a record with default fields and must not throw.
    for (const char* text : {"not json", "", "[1,2]", "{\"pn\":"}) {
        const auto record = AT104Model::modelWithJsonStr(text);
        EXPECT_EQ(record->basicModel().fields(), ATProtocolBasicModel::Fields{}) << text;
        EXPECT_EQ(record->basicModel().generalModel().fields(), ATGeneralModel::Fields{}) << text;
    }
}

}  // namespace
