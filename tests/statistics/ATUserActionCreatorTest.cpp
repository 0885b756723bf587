/*
 * Exercises the chained builder that collects event fields and hands finished records to one
 * controller per protocol. Setters change shared state inside the creator, an upload turns that
 * state into a separate record, and clearData() resets just the operation fields between events.
 * The recording builder keeps the controllers, with their uploads and check counts, so tests can
 * look at what each protocol received.
 */
#include "statistics/ATUserActionCreator.h"

#include <gtest/gtest.h>

#include "statistics/AT104Model.h"
#include "statistics/ATUserActionModel.h"
#include "tests/statistics/StatisticsTestSupport.h"

using Protocol = ATUserActionCreator::EventProtocol;

namespace {

class ATUserActionCreatorTest : public stattest::StatisticsTest {
protected:
    stattest::RecordingBuilder builder;
    // Refers into builder, so builder has to stay declared above it: members are initialized in
    // declaration order.
    ATUserActionCreator& creator = *builder.creator;
};

TEST_F(ATUserActionCreatorTest, SettersChainAndEachFieldHasItsAccessor) {
    // Every setter gets a different value, with near pairs such as "ac"/"ac2" and "sr"/"sr2", so
    // that two fields sharing storage or swapped accessors would show up.
    ATUserActionCreator& same = creator.operateCode("op")
                                    .object("oj")
                                    .position("ac")
                                    .enter("et")
                                    .operateResult("sr")
                                    .tab("tb")
                                    .remark("mk")
                                    .associate("ob")
                                    .advPosition("ap")
                                    .subAdvPosition("ad")
                                    .acString("ac2")
                                    .seString("se")
                                    .srString("sr2")
                                    .saString("sa")
                                    .ptString("pt");
    EXPECT_EQ(&same, &creator);
    const std::optional<std::string> values[] = {
        creator.operateCodeStr(),
        creator.objectStr(),
        creator.positionStr(),
        creator.enterStr(),
        creator.operateResultStr(),
        creator.tabStr(),
        creator.remarkStr(),
        creator.associateStr(),
        creator.advPositionStr(),
        creator.subAdvPositionStr(),
        creator.acStr(),
        creator.seStr(),
        creator.srStr(),
        creator.saStr(),
        creator.ptStr(),
    };
    // Same order as the accessors above. The loop is bounded by values, so a new accessor there
    // needs its entry here as well.
    const char* expected[] = {"op", "oj", "ac",  "et", "sr",  "tb", "mk", "ob",
                              "ap", "ad", "ac2", "se", "sr2", "sa", "pt"};
    for (std::size_t i = 0; i < std::size(values); ++i) {
        EXPECT_EQ(values[i], expected[i]) << i;
    }
    // nullopt is stored as such and replaces the earlier "oj"; it does not mean "leave unchanged".
    creator.object(std::nullopt);
    EXPECT_EQ(creator.objectStr(), std::nullopt);
}

TEST_F(ATUserActionCreatorTest, ClearDataResetsOnlyTheOperationGroup) {
    creator.operateCode("op").object("oj").operateResult("0").advPosition("ap").ptString("pt");
    creator.clearData();
    // Fields never set in this test, such as position and tab, also become an empty string, not
    // nullopt.
    for (const auto* field :
         {&creator.operateCodeStr(), &creator.objectStr(), &creator.positionStr(), &creator.enterStr(),
          &creator.tabStr(), &creator.remarkStr(), &creator.associateStr()}) {
        EXPECT_EQ(*field, "");
    }
    // The result goes back to "1", not to empty, even though "0" was set before.
    EXPECT_EQ(creator.operateResultStr(), "1");
    EXPECT_EQ(creator.advPositionStr(), "ap");
    EXPECT_EQ(creator.ptStr(), "pt");
    // Still nullopt because clearData() does not touch the ad fields, not even to give them an
    // empty default.
    EXPECT_EQ(creator.subAdvPositionStr(), std::nullopt);
}

TEST_F(ATUserActionCreatorTest, EachUploadBuildsItsOwnRecordThroughTheProtocolsController) {
    EXPECT_TRUE(builder.controllers.empty());  // created on first use only
    creator.clearData();
    creator.operateCode("first").upload104();
    creator.clearData();
    creator.operateCode("second").upload104();

    // Both uploads share one controller, yet initCount rises to 2 because each upload starts a
    // record of its own.
    ASSERT_EQ(builder.controllers.size(), 1u);
    auto* c104 = builder.controller(Protocol::P104);
    ASSERT_TRUE(c104);
    EXPECT_EQ(&c104->creator(), &creator);
    EXPECT_EQ(c104->initCount, 2);
    ASSERT_EQ(c104->uploaded.size(), 2u);
    EXPECT_EQ(c104->uploaded[0]->getType(), "AT104Model");
    EXPECT_EQ(c104->uploaded[0]->getJson()["op"], "first");
    EXPECT_EQ(c104->uploaded[1]->getJson()["op"], "second");

    // Later changes to the builder never reach a record already handed over.
    creator.operateCode("third");
    EXPECT_EQ(c104->uploaded[1]->getJson()["op"], "second");

    creator.upload101();
    creator.upload105();
    ASSERT_TRUE(builder.controller(Protocol::P101));
    ASSERT_TRUE(builder.controller(Protocol::P105));
    EXPECT_EQ(builder.controller(Protocol::P101)->uploaded.at(0)->getType(), "AT101Model");
    EXPECT_EQ(builder.controller(Protocol::P105)->uploaded.at(0)->getType(), "AT105Model");
    EXPECT_EQ(builder.controllers.size(), 3u);
}

TEST_F(ATUserActionCreatorTest, AdFieldsSurviveClearDataIntoTheNextAdEvent) {
    creator.clearData();
    creator.advPosition("home")
        .subAdvPosition("unit")
        .acString("show")
        .seString("1")
        .srString("0")
        .saString("2")
        .ptString("3")
        .upload105();
    creator.clearData();
    creator.upload105();
    const auto& uploaded = builder.controller(Protocol::P105)->uploaded;
    ASSERT_EQ(uploaded.size(), 2u);
    auto first = uploaded[0]->getJson();
    auto second = uploaded[1]->getJson();
    EXPECT_EQ(second["ap"], "home");
    EXPECT_EQ(second["sa"], "2");
    // Whole records match: the operation fields were cleared before both uploads, and the ad
    // fields carried over from the first.
    EXPECT_EQ(first, second);
}

TEST_F(ATUserActionCreatorTest, ChecksGoToTheMatchingController) {
    creator.check101();
    creator.check104();
    creator.check104();
    creator.check105();
    EXPECT_EQ(builder.controller(Protocol::P101)->checks, 1);
    EXPECT_EQ(builder.controller(Protocol::P104)->checks, 2);
    EXPECT_EQ(builder.controller(Protocol::P105)->checks, 1);
    // A check creates the controller if needed but starts no record, so initCount stays at 0.
    EXPECT_EQ(builder.controller(Protocol::P104)->initCount, 0);
}

TEST_F(ATUserActionCreatorTest, UserActionModelCopiesTheOperationGroup) {
    creator.clearData();
    creator.operateCode("op").tab("tb").advPosition("not copied");
    const auto model = ATUserActionModel::createModel(creator);
    EXPECT_EQ(model.operateCodeStr, "op");
    EXPECT_EQ(model.tabStr, "tb");
    EXPECT_EQ(model.objectStr, "");
    EXPECT_EQ(model.operateResultStr, "1");
    // The model holds copies, so changing the creator afterwards leaves "op" in place.
    creator.operateCode("changed");
    EXPECT_EQ(model.operateCodeStr, "op");
}

}  // namespace
