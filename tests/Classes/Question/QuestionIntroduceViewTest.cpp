// The quiz introduction: its sizes, filling from a quiz (or not), its opening on the key window on
// the manual clock, and its two buttons.

#include "Classes/Question/QuestionIntroduceView.h"

#include <memory>

#include <gtest/gtest.h>

#include "Extensions/ColorExtension.h"
#include "Extensions/ScreenScale.h"
#include "platform/shell/HeadlessHost.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "tests/support/TestEnvironment.h"

namespace {

// An empty root controller: the window needs one, and its bare view adds nothing that a check
// could mistake for the introduction.
class PlainScreen : public ui::ViewController {
public:
    void loadView() override { setView(ui::make<ui::View>()); }
};

class QuestionIntroduceViewTest : public testsupport::ScreenTest {
protected:
    // The window has to be key before a test body runs, because show() puts the introduction on
    // the key window.
    void SetUp() override {
        ScreenTest::SetUp();
        host = std::make_unique<shell::HeadlessHost>();
        host->window().setRootViewController(ui::make<PlainScreen>());
        host->window().makeKeyAndVisible();
        host->pump();
    }
    // Undoes SetUp in reverse. The clock moves on a second while the host still exists, so work
    // left over from a test body can run out before the window goes.
    void TearDown() override {
        host->window().setRootViewController(nullptr);
        host->advance(1);
        host.reset();
        ScreenTest::TearDown();
    }
    static std::shared_ptr<QuizModel> quiz() {
        return QuizModel::initWithDict(
            {{"quiz_id", 1201},
             {"title", "How social is your energy?"},
             {"description", "Five questions about the company you keep."},
             {"overview_img", "http://127.0.0.1:9/pictures/quiz_banner_1201.png"}});
    }
    // Compares the direct parent, so a view placed inside the root controller's view would not
    // count, and a removed view with no parent gives false.
    [[nodiscard]] bool onWindow(const ui::View& view) const { return view.superview() == &host->window(); }

    std::unique_ptr<shell::HeadlessHost> host;
};

TEST_F(QuestionIntroduceViewTest, ItsSizesFollowTheScreenWidth) {
    auto view = QuestionIntroduceView::loadFromNib();
    ASSERT_TRUE(view);
    // The test screen is 375 points wide and the sizes are drawn for 414, so the factor is about
    // 0.906: the 366 box becomes about 331.5 and the 150 button about 135.9.
    const double scale = 375.0 / 414.0;
    EXPECT_DOUBLE_EQ(screenWidthScale(), scale);
    EXPECT_DOUBLE_EQ(view->containerWidth().constant(), 366 * scale);
    EXPECT_DOUBLE_EQ(view->btnWidth().constant(), 150 * scale);
    EXPECT_DOUBLE_EQ(view->titleLabelLeft().constant(), 24 * scale);
    // The right inset is a negative constant of the same size, which keeps the title equally far
    // from both sides.
    EXPECT_DOUBLE_EQ(view->titleLabelRight().constant(), -24 * scale);
    EXPECT_FALSE(view->cancleBtn()->isHidden());
    EXPECT_FALSE(view->startBtn()->isHidden());
    EXPECT_EQ(view->startBtn()->titleEdgeInsets().left, 1.5);
    // The last subview is drawn on top, so the box must stay last or something else in the view
    // would cover it.
    EXPECT_EQ(view->subviews().back(), view->container());
    EXPECT_FALSE(view->testClosure);
    EXPECT_FALSE(view->quizModel);
}

TEST_F(QuestionIntroduceViewTest, FillsFromTheQuizOrLeavesTheFileAsItIs) {
    auto empty = QuestionIntroduceView::loadFromNib();
    // Without a quiz configure() must leave the labels empty and the cover without even a
    // placeholder.
    empty->configure();
    EXPECT_EQ(empty->titleLabel()->text(), "");
    EXPECT_EQ(empty->contentLabel()->text(), "");
    EXPECT_FALSE(empty->coverImageView()->image());

    auto view = QuestionIntroduceView::loadFromNib();
    view->quizModel = quiz();
    view->configure();
    EXPECT_EQ(view->titleLabel()->text(), "How social is your energy?");
    EXPECT_EQ(view->contentLabel()->text(), "Five questions about the company you keep.");
    const auto title = view->titleLabel()->attributedText();
    // The line height scales with the width too: 21 becomes about 19.02.
    EXPECT_DOUBLE_EQ(title.paragraphStyle().minimumLineHeight, 21 * screenWidthScale());
    // Nothing answers at that address: the placeholder stays while the picture is asked for.
    const auto placeholder = ui::imageNamed(QuestionIntroduceView::kPlaceholderImageName);
    ASSERT_TRUE(placeholder);
    ASSERT_TRUE(view->coverImageView()->image());
    EXPECT_EQ(view->coverImageView()->image()->size(), placeholder->size());
}

TEST_F(QuestionIntroduceViewTest, ShowsOnTheKeyWindowFadingTheBoxIn) {
    auto view = QuestionIntroduceView::loadFromNib();
    view->quizModel = quiz();
    view->configure();
    view->show();
    EXPECT_TRUE(onWindow(*view));
    EXPECT_EQ(view->frame(), ui::Screen::bounds());
    auto box = view->container();
    // During an animation the presentation layer holds the opacity on screen, while the layer
    // itself may already hold the end value.
    EXPECT_DOUBLE_EQ(box->layer().presentationOrSelf()->opacity(), QuestionIntroduceView::kStartAlpha);
    host->advance(0.2);
    const double midway = box->layer().presentationOrSelf()->opacity();
    EXPECT_GT(midway, 0.2);
    EXPECT_LT(midway, 1);
    // 0.2 and 0.16 add up to 0.36 seconds, so the fade has to be still running at the first mark
    // and finished at the second.
    host->advance(0.16);
    EXPECT_DOUBLE_EQ(box->layer().presentationOrSelf()->opacity(), 1);
    EXPECT_EQ(box->layer().presentationOrSelf()->backgroundColor(), ColorExtension::initWithHex("373AAC"));
    view->cancelClick(*view->cancleBtn());
}

TEST_F(QuestionIntroduceViewTest, StartClosesThenCallsTheHostAndCancelOnlyCloses) {
    struct Case {
        const char* name;
        bool start;
        bool withClosure;
        int calls;
    };
    const Case cases[] = {
        {"start", true, true, 1},
        {"start without a closure", true, false, 0},
        {"cancel", false, true, 0},
    };
    for (const auto& c : cases) {
        auto view = QuestionIntroduceView::loadFromNib();
        view->quizModel = quiz();
        view->configure();
        view->show();
        int calls = 0;
        bool closedFirst = false;
        if (c.withClosure) {
            // The closure captures by reference, so the view does not hold a shared pointer to
            // itself; the locals live until the button's action has run. Reading onWindow inside
            // the closure records whether the view had already left when the host was called.
            view->testClosure = [&] {
                ++calls;
                closedFirst = !onWindow(*view);
            };
        }
        auto& button = c.start ? *view->startBtn() : *view->cancleBtn();
        button.sendActionsForControlEvents(ui::ControlEvents::touchUpInside);
        EXPECT_FALSE(onWindow(*view)) << c.name;
        EXPECT_EQ(calls, c.calls) << c.name;
        // When no call is expected closedFirst keeps its initial false, so one comparison covers
        // the three cases.
        EXPECT_EQ(closedFirst, c.calls > 0) << c.name;
        host->advance(0.5);
    }
}

}  // namespace
