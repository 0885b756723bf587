/*
 * Checks that a 101 record has the same body as a 104 record under protocol number 4, and that it
 * survives a trip through its JSON text. Both records are made from one builder at one clock time,
 * so they can be compared field by field.
 */
#include "statistics/AT101Model.h"

#include <gtest/gtest.h>

#include "statistics/AT104Model.h"
#include "statistics/ATBasicDataModel.h"
#include "tests/statistics/StatisticsTestSupport.h"

namespace {

class AT101ModelTest : public stattest::StatisticsTest {
protected:
    stattest::RecordingBuilder builder;
    ATUserActionCreator& creator = *builder.creator;
};

TEST_F(AT101ModelTest, SameBodyAs104UnderNumber4) {
    ATBasicDataModel::sharedManager().setAbtestId("7");
    creator.clearData();
    creator.operateCode("a000_start").object("o").enter("e").operateResult("0");
    const auto record = AT101Model::createModel(creator);
    EXPECT_EQ(record->getType(), "AT101Model");
    EXPECT_EQ(
        record->getJsonString(),
        R"({"pn":4,"ct":"2026-01-01 08:00:00","pi":"1234567890","ui":"5A1C2B3D-4E5F-4071-8293-A4B5C6D7E8F9",)"
        R"("ai":"0F1E2D3C-4B5A-4968-8776-655443322110","sm":"us","vc":"100","vn":"1.0.0","ch":7,)"
        R"("at":"7","op":"a000_start","oj":"o","ac":"","et":"e","sr":"0","tb":"","mk":"","ob":""})");

    // Apart from the number, exactly the 104 record of the same builder.
    auto as104 = AT104Model::createModel(creator)->getJson();
    auto as101 = record->getJson();
    // The number is the one field that may differ, so it is taken out of both before they are
    // compared.
    as104.erase("pn");
    as101.erase("pn");
    EXPECT_EQ(as101, as104);

    // The text comes back identical because neither the clock nor the A/B id has changed since the
    // first serialisation.
    const auto back = AT101Model::modelWithJsonStr(record->getJsonString());
    EXPECT_EQ(back->getType(), "AT101Model");
    EXPECT_EQ(back->getJsonString(), record->getJsonString());
}

}  // namespace
