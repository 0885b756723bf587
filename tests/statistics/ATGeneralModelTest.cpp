#include "statistics/ATGeneralModel.h"

#include <gtest/gtest.h>

#include "statistics/ATBasicDataModel.h"
#include "statistics/ATJSONWriter.h"
#include "tests/statistics/StatisticsTestSupport.h"

namespace {

class ATGeneralModelTest : public stattest::StatisticsTest {};

TEST_F(ATGeneralModelTest, WritesAllNineKeysInOrder) {
    const ATGeneralModel header(6);
    EXPECT_EQ(
        ATJSONWriter::write(header.getJson()),
        R"({"pn":6,"ct":"2026-01-01 08:00:00","pi":"1234567890","ui":"5A1C2B3D-4E5F-4071-8293-A4B5C6D7E8F9",)"
        R"("ai":"0F1E2D3C-4B5A-4968-8776-655443322110","sm":"us","vc":"100","vn":"1.0.0","ch":7})");
}

TEST_F(ATGeneralModelTest, AbsentValuesAreWrittenAsTheTextNull) {
    auto& settings = ATBasicDataModel::sharedManager();
    settings.appleId.reset();
    settings.channelId = 0;
    foundation::DeviceInfo::current().setRegionCode(std::nullopt);
    writeInfo("{}");
    EXPECT_EQ(ATJSONWriter::write(ATGeneralModel(1).getJson()),
              R"({"pn":1,"ct":"2026-01-01 08:00:00","pi":"null","ui":"5A1C2B3D-4E5F-4071-8293-A4B5C6D7E8F9",)"
              R"("ai":"0F1E2D3C-4B5A-4968-8776-655443322110","sm":"null","vc":"null","vn":"null","ch":0})");
}

TEST_F(ATGeneralModelTest, ValuesTakenFromSettingsAndDeviceAreKept) {
    const ATGeneralModel header(6);
    (void)header.getJson();
    const auto kept = header.fields();
    EXPECT_EQ(kept.pi, stattest::kAppleId);
    EXPECT_EQ(kept.ui, stattest::kDeviceId);
    EXPECT_EQ(kept.ai, stattest::kAdvertisingId);
    EXPECT_EQ(kept.sm, "us");
    EXPECT_EQ(kept.ch, stattest::kChannelId);
    EXPECT_EQ(kept.ct, std::nullopt);  // "ct", "vc" and "vn" are never kept
    EXPECT_EQ(kept.vc, std::nullopt);

    ATBasicDataModel::sharedManager().appleId = "other";
    ATBasicDataModel::sharedManager().channelId = 99;
    foundation::DeviceInfo::current().setRegionCode("CN");
    const auto json = header.getJson();
    EXPECT_EQ(json["pi"], stattest::kAppleId);
    EXPECT_EQ(json["sm"], "us");
    EXPECT_EQ(json["ch"], stattest::kChannelId);

    // A header whose settings held no store id keeps nothing and picks the id up later.
    ATBasicDataModel::sharedManager().appleId.reset();
    const ATGeneralModel early(6);
    EXPECT_EQ(early.getJson()["pi"], "null");
    ATBasicDataModel::sharedManager().appleId = "later";
    EXPECT_EQ(early.getJson()["pi"], "later");
}

TEST_F(ATGeneralModelTest, ReadsBackFromADictionary) {
    struct Case {
        ATDictionary dict;
        std::int64_t pn;
        std::int64_t ch;
    };
    const Case cases[] = {
        {{{"pn", 6}, {"ch", 7}}, 6, 7},      {{{"pn", "6"}, {"ch", " -3x"}}, 6, -3},
        {{{"pn", 4.9}, {"ch", true}}, 4, 1}, {{{"pn", "abc"}, {"ch", nullptr}}, 0, 0},
        {ATDictionary::object(), 0, 0},
    };
    for (const auto& c : cases) {
        const auto header = ATGeneralModel::modelWithDict(c.dict);
        EXPECT_EQ(header.fields().pn, c.pn) << c.dict.dump();
        EXPECT_EQ(header.fields().ch, c.ch) << c.dict.dump();
    }
    const auto header = ATGeneralModel::modelWithDict(
        {{"ct", "old"}, {"pi", "null"}, {"ui", "U"}, {"ai", 5}, {"sm", ""}, {"vc", "1"}, {"vn", "2"}});
    const auto f = header.fields();
    EXPECT_EQ(f.ct, "old");
    EXPECT_EQ(f.pi, "null");
    EXPECT_EQ(f.ui, "U");
    EXPECT_EQ(f.ai, std::nullopt);  // not a text
    EXPECT_EQ(f.sm, "");
    const auto json = header.getJson();
    EXPECT_EQ(json["ct"], "2026-01-01 08:00:00");  // a stored time is never used
    EXPECT_EQ(json["vc"], "100");
    EXPECT_EQ(json["sm"], "");
    EXPECT_EQ(json["ai"], stattest::kAdvertisingId);
}

TEST_F(ATGeneralModelTest, CopyResolvesThroughTheReadRules) {
    const ATGeneralModel header(3);
    const ATGeneralModel copy = header.mutableCopy();
    const auto f = copy.fields();
    EXPECT_EQ(f.pn, 3);
    EXPECT_EQ(f.pi, stattest::kAppleId);
    EXPECT_EQ(f.ui, stattest::kDeviceId);
    EXPECT_EQ(f.ai, stattest::kAdvertisingId);
    EXPECT_EQ(f.sm, "us");
    EXPECT_EQ(f.ch, stattest::kChannelId);
    EXPECT_EQ(f.ct, "2026-01-01 08:00:00");
    EXPECT_EQ(f.vc, "100");
    EXPECT_EQ(f.vn, "1.0.0");
}

}  // namespace
