/*
 * Drives the event helpers and checks the exact records that reach the statistics library's store.
 * Comparison is by position, so the calls in a test must stay in the same order as its expected
 * rows. The facial, quiz and polygraph helpers are shared objects: a field set for one call stays
 * in force for the calls after it. The tests of the model setters and of the type names work on
 * plain values and read nothing from the store.
 */
#include <gtest/gtest.h>

#include "analytics/FacialStaticsHelper.h"
#include "analytics/PolygraphStatisticHelper.h"
#include "analytics/QuestionStaticsHelper.h"
#include "analytics/StatisticEditor.h"
#include "analytics/StatisticModel.h"
#include "analytics/StatisticShortcuts.h"
#include "tests/support/analytics/AnalyticsTestSupport.h"

namespace {

using analyticstest::AnalyticsTest;
using analyticstest::EventFields;
using analyticstest::fieldsOf;

class StatisticEventsTest : public AnalyticsTest {
protected:
    // The operation records stored since the last call, as their fields.
    std::vector<EventFields> newEvents(std::size_t count) {
        // The store is read from its beginning each time, so the wait is for a total: after a
        // first read of 3 records, asking for 2 more waits for 5 and returns those at indexes 3
        // and 4.
        const auto records = waitForStored(seen_ + count);
        std::vector<EventFields> fields;
        for (std::size_t i = seen_; i < records.size(); ++i) {
            fields.push_back(fieldsOf(records[i]));
        }
        // Advances to the real size, not to seen_ + count, so a surplus record shows up in this
        // call's result, where the caller's size check catches it, and is not returned again
        // later.
        seen_ = records.size();
        return fields;
    }

private:
    std::size_t seen_ = 0;
};

TEST_F(StatisticEventsTest, EditorAndShortcutsAsTheLibraryStoresThem) {
    StatisticEditor editor;
    editor.userAction.operateCode("f000_home_show").object("banner").tab("2").upload104();
    logOperationEvent("c000_home_tab");
    logOperationEvent("c000_touch_cli", "e", "t", "p", "a", "r", "o");
    const auto events = newEvents(3);
    ASSERT_EQ(events.size(), 3u);
    // Fields left unset are sent empty.
    EXPECT_EQ(events[0], (EventFields{"f000_home_show", "banner", "", "2", "", "", ""}));
    EXPECT_EQ(events[1], (EventFields{"c000_home_tab", "1", "", "", "", "", ""}));
    // The last argument, "o", is stored right after the code and moves the other five one place
    // on. When it is left out, as in the call before, that place holds "1".
    EXPECT_EQ(events[2], (EventFields{"c000_touch_cli", "o", "e", "t", "p", "a", "r"}));
}

TEST_F(StatisticEventsTest, AdPositionEventIsAProtocol105Record) {
    logAdPositionEvent("home", 2, "HomePage", "show", "1", "admob", "unit-7");
    logAdPositionEvent("home", 9);
    const auto records = waitForStored(2, "AT105Model");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].at("ap"), "home");
    // The position is stored as a text of its own, not as the number passed: 2 becomes "8", and 9,
    // which has no text, becomes an empty field in the second record.
    EXPECT_EQ(records[0].at("ad"), "8");
    EXPECT_EQ(records[0].at("ac"), "HomePage");
    EXPECT_EQ(records[0].at("se"), "show");
    EXPECT_EQ(records[0].at("sr"), "1");
    EXPECT_EQ(records[0].at("sa"), "admob");
    EXPECT_EQ(records[0].at("pt"), "unit-7");
    EXPECT_EQ(records[1].at("ad"), "");
    EXPECT_EQ(subAdvPositionText(0), "1");
    EXPECT_EQ(subAdvPositionText(3), "9");
}

TEST_F(StatisticEventsTest, FeatureHelpersFillTheirSharedFields) {
    auto& facial = FacialStaticsHelper::shared();
    facial.facialEnterType = FacialEnterType::HomeList;
    facial.facialType = FacialType::OldFacial;
    facial.logOperation("c000_face_ent");
    // The explicit "9" takes the place of the "4" that the shared fields give the other calls,
    // while the shared "3" is still added.
    facial.logFullEvent("f000_face_res", "9", "t", "p", "r");
    facial.logAssociateEvent("c000_face_back");
    facial.logEvent("c000_face_take", "tab");
    facial.logPositionEvent("c000_face_pos", "tab", "pos");

    auto& quiz = QuestionStaticsHelper::shared();
    EXPECT_EQ(quiz.enterType, QuesEnterType::QuesLIst);
    quiz.questionID = "42";
    quiz.logEvent("c000_test_cli");
    // Changing the enter type between the two quiz calls turns the third field from "3" into "1";
    // the question ID "42" is kept.
    quiz.enterType = QuesEnterType::HomeBanner;
    quiz.logPositionEvent("c000_test_ans", "3", "b");

    auto& polygraph = PolygraphStatisticHelper::shared();
    // Logged before the associate type is set, so this row expects "1" where the later polygraph
    // rows expect "3".
    polygraph.logEvent("f000_poly_show");
    polygraph.polygraphAssociateType = PolygraphAssociateType::PolygraphEnterTypeHomeList;
    polygraph.logEnterEvent("c000_face_ent", "3");
    polygraph.logTabEvent("c000_poly_tab", "t");
    polygraph.logFullEvent("c000_poly_full", "e", "t");

    const auto events = newEvents(11);
    const EventFields expected[] = {
        {"c000_face_ent", "1", "4", "", "", "3", ""},       {"f000_face_res", "1", "9", "t", "p", "3", "r"},
        {"c000_face_back", "1", "", "", "", "3", ""},       {"c000_face_take", "1", "4", "tab", "", "3", ""},
        {"c000_face_pos", "1", "4", "tab", "pos", "3", ""}, {"c000_test_cli", "1", "3", "42", "", "", ""},
        {"c000_test_ans", "1", "1", "42", "3", "b", ""},    {"f000_poly_show", "1", "", "", "", "1", ""},
        {"c000_face_ent", "1", "3", "", "", "3", ""},       {"c000_poly_tab", "1", "", "t", "", "3", ""},
        {"c000_poly_full", "1", "e", "t", "", "3", ""},
    };
    ASSERT_EQ(events.size(), std::size(expected));
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i], expected[i]) << i;
    }
}

TEST_F(StatisticEventsTest, ModelSettersChain) {
    StatisticModel model;
    // Each setter returns a callable that takes the value and hands the model back, hence the two
    // pairs of parentheses.
    model.setObj()("banner")
        .setEnter()("2")
        .setTab()("hand")
        .setPostion()("p")
        .setAssociationObj()("a")
        .setMark()("m");
    model.setEnterSplicingString()("x_y");
    EXPECT_EQ(model.obj, "banner");
    EXPECT_EQ(model.enter, "2");
    EXPECT_EQ(model.tab, "hand");
    EXPECT_EQ(model.postion, "p");
    EXPECT_EQ(model.associationObj, "a");
    EXPECT_EQ(model.mark, "m");
    EXPECT_EQ(model.enterSplicingString, "x_y");
    EXPECT_EQ(model.activeDay, "");
}

namespace shapes {
struct HomeCell {
    // A virtual member makes the type polymorphic, which is what lets the name of the derived type
    // be found through a base reference.
    virtual ~HomeCell() = default;
};
struct SpecialCell : HomeCell {};
}  // namespace shapes

TEST(TypeNames, AreTheNameAfterTheLastScope) {
    EXPECT_EQ(typeNameOfClass<shapes::HomeCell>(), "HomeCell");
    const shapes::SpecialCell special;
    const shapes::HomeCell& cell = special;
    EXPECT_EQ(typeNameOfInstance(cell), "SpecialCell");
    EXPECT_EQ(typeNameOfClass<int>(), "int");
}

}  // namespace
